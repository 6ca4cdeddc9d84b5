#include "ads/toast_message.h"

#include "platform/ads/toast_bridge.h"
#include "platform/ads/toast_display.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void ToastMessage::reflect(ClassBuilder<ToastMessage>& c) {
    c.state("toastString", &ToastMessage::toastString);
    c.method("ShowToastMessage", &ToastMessage::ShowToastMessage);
}
HOTEL_REGISTER(ToastMessage, "ToastMessage");

void ToastMessage::onStart() { Instance = this; }

void ToastMessage::ShowToastMessage(const std::string& Message) {
    if (engine().app().isAndroid()) {
        showToastOnUiThread(Message);
        return;
    }
    if (auto* display = engine().module<ToastDisplay>()) display->show(Message);
}

void ToastMessage::showToastOnUiThread(const std::string& text) {
    toastString = text;
    auto* bridge = engine().module<JavaToastBridge>();
    if (!bridge) {
        engine().log().error("toast not shown: no Java bridge");
        return;
    }
    bridge->request(toastString, currentActivity);
}

}  // namespace hotel
