/*
 * Carries toast texts from the game to Android over JNI. The constructor binds the runnable's
 * native method and sets bound_ only when each step has worked; request refuses without it. Both
 * do their Java work inside a local frame that is popped on success and failure alike, so
 * references do not pile up on the game thread.
 */
#include "platform/ads/toast_bridge.h"

#include "platform/core/engine.h"
#include "platform/services/log.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace hotel {

JavaToastBridge::JavaToastBridge(Engine& engine, JavaSide side) : engine_(engine), side_(std::move(side)) {
    JNIEnv* env = side_.env ? side_.env() : nullptr;
    if (!env) {
        engine_.log().error("toast: no Java environment; toasts are not shown");
        return;
    }
    if (env->PushLocalFrame(4) != 0) {
        // A failed push leaves an OutOfMemoryError pending, which must be cleared before further
        // Java calls.
        env->ExceptionClear();
        engine_.log().error("toast: no room for Java references; toasts are not shown");
        return;
    }
    std::string failed = bindToastRunnable(env, playerClass(env), engine_.log(), side_.toastClass);
    // This also frees the class reference from playerClass, so only the C++ string may be used
    // from here on.
    env->PopLocalFrame(nullptr);
    if (!failed.empty()) {
        engine_.log().error("toast: " + failed + "; toasts are not shown");
        return;
    }
    bound_ = true;
}

jclass JavaToastBridge::playerClass(JNIEnv* env) const {
    jclass player = side_.playerClass ? side_.playerClass(env) : nullptr;
    // A pending exception would make most later JNI calls invalid, so it is cleared and reported
    // as a null class.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return player;
}

JavaToastBridge::~JavaToastBridge() { unbindToastRunnable(engine_.log()); }

bool JavaToastBridge::request(std::string_view text, JavaGlobalRef& activity) {
    JNIEnv* env = bound_ && side_.env ? side_.env() : nullptr;
    if (!env) {
        engine_.log().error("toast not shown: no Java bridge");
        return false;
    }
    if (env->PushLocalFrame(4) != 0) {
        env->ExceptionClear();
        engine_.log().error("toast not shown: no room for Java references");
        return false;
    }
    std::string failed = requestToastOnUiThread(env, playerClass(env), text, activity);
    env->PopLocalFrame(nullptr);
    if (!failed.empty()) engine_.log().error("toast not shown: " + failed);
    return failed.empty();
}

#ifdef __ANDROID__
JavaSide JavaToastBridge::android() {
    JavaSide side;
    side.env = [] { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); };
    side.playerClass = [](JNIEnv* env) -> jclass {
        auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!activity) return nullptr;
        jclass cls = env->GetObjectClass(activity);
        // SDL hands out a new local reference to the activity; the class has its own and stays
        // valid.
        env->DeleteLocalRef(activity);
        return cls;
    };
    return side;
}
#endif

}  // namespace hotel
