// The game's way to Android's toast: the Java environment of the game thread, the player class whose static
// "currentActivity" is the running activity, and the runnable's native method bound while the bridge lives.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ads/toast_jni.h"
#include "platform/core/engine_module.h"

namespace hotel {

class Engine;

struct JavaSide {
    std::function<JNIEnv*()> env;                 // the game thread's
    std::function<jclass(JNIEnv*)> playerClass;  // a local reference
    std::string toastClass = java_names::kToast;
};

class JavaToastBridge final : public EngineModule {
public:
    JavaToastBridge(Engine& engine, JavaSide side);
    ~JavaToastBridge() override;
    JavaToastBridge(const JavaToastBridge&) = delete;
    JavaToastBridge& operator=(const JavaToastBridge&) = delete;

    // Hands one toast to the UI thread and keeps the activity it found in `activity`. A failure is one error
    // line and false; the game goes on.
    bool request(std::string_view text, JavaGlobalRef& activity);

#ifdef __ANDROID__
    // The game on Android: SDL's Java environment, and the class of SDL's activity as the player class.
    static JavaSide android();
#endif

private:
    jclass playerClass(JNIEnv* env) const;  // a local reference, or null

    Engine& engine_;
    JavaSide side_;
    bool bound_ = false;
};

}  // namespace hotel
