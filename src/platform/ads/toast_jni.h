// Android's toast through the Java bridge, written against JNIEnv so that the same code runs on Android and,
// in tests, in a desktop JVM with small Java doubles of the activity and the toast.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "platform/services/log.h"

namespace hotel {

// A global reference to a Java object, dropped with the VM it belongs to.
class JavaGlobalRef {
public:
    JavaGlobalRef() = default;
    JavaGlobalRef(JNIEnv* env, jobject object);
    JavaGlobalRef(JavaGlobalRef&& o) noexcept;
    JavaGlobalRef& operator=(JavaGlobalRef&& o) noexcept;
    JavaGlobalRef(const JavaGlobalRef&) = delete;
    JavaGlobalRef& operator=(const JavaGlobalRef&) = delete;
    ~JavaGlobalRef() { reset(); }

    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void reset();

private:
    JavaVM* vm_ = nullptr;
    jobject ref_ = nullptr;
};

// The Java names the toast steps use.
namespace java_names {
constexpr const char* kCurrentActivity = "currentActivity";
constexpr const char* kActivityType = "Landroid/app/Activity;";
constexpr const char* kToastTask = "hotel/platform/ToastTask";
constexpr const char* kToast = "android/widget/Toast";
}  // namespace java_names

// Game thread: reads the static field "currentActivity" of the player class into `activity`, then hands the
// activity's "runOnUiThread" a runnable that carries the activity and this text. Returns what failed;
// empty when the runnable was handed over.
std::string requestToastOnUiThread(JNIEnv* env, jclass playerClass, std::string_view text, JavaGlobalRef& activity);

// UI thread: writes "Running on UI thread", then gets the application context, opens the toast class, makes
// a Java string of the text, reads LENGTH_SHORT, calls makeText and shows the toast. Returns what failed;
// empty when the toast was shown.
std::string showToast(JNIEnv* env, jobject activity, std::string_view text, Log& log,
                      const char* toastClass = java_names::kToast);

// Binds the runnable's native method (the runnable found beside the player class) to `showToast`; its calls
// write to `log` and open `toastClass` until `unbindToastRunnable`. Returns what failed; empty when bound.
std::string bindToastRunnable(JNIEnv* env, jclass playerClass, Log& log, std::string toastClass = java_names::kToast);
void unbindToastRunnable(const Log& log);

}  // namespace hotel
