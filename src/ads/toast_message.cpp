/*
 * Shows a short text through the back end the platform has: the Java bridge on Android, elsewhere
 * the drawn display if that module was added. Each request passes the grown-up gate first, which
 * may hold it and make the same call again later.
 */
#include "ads/toast_message.h"

#include "platform/ads/toast_bridge.h"
#include "platform/ads/toast_display.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "ads/grown_up_gate.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"

namespace hotel {

void ToastMessage::reflect(ClassBuilder<ToastMessage>& c) {
    c.state("toastString", &ToastMessage::toastString);
    c.method("ShowToastMessage", &ToastMessage::ShowToastMessage);
}
HOTEL_REGISTER(ToastMessage, "ToastMessage");

void ToastMessage::onStart() { Instance = this; }

void ToastMessage::ShowToastMessage(const std::string& Message) {
    // A store control's toast says the page is opening: with a grown-up being asked first, it waits for them.
    if (GrownUpGate::holdUntilAnswered([toast = Ref<ToastMessage>(this), Message] {
            // The held call owns a copy of the text and checks its reference, since this object
            // may be gone by then.
            if (toast) toast->ShowToastMessage(Message);
        }))
        return;
    if (engine().app().isAndroid()) {
        showToastOnUiThread(Message);
        return;
    }
    if (auto* display = engine().module<ToastDisplay>()) display->show(Message);
}

void ToastMessage::showToastOnUiThread(const std::string& text) {
    // Stored before the bridge is looked up, so the state keeps the text even when nothing can be
    // shown.
    toastString = text;
    auto* bridge = engine().module<JavaToastBridge>();
    if (!bridge) {
        engine().log().error("toast not shown: no Java bridge");
        return;
    }
    bridge->request(toastString, currentActivity);
}

}  // namespace hotel
