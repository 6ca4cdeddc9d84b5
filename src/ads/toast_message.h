// Short toast messages: on Android built and shown on the user-interface thread through the Java bridge;
// on the desktop nothing, unless the game was asked to draw them (`hotel play --show-toasts`).
#pragma once

#include <string>

#include "platform/ads/toast_jni.h"
#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class ToastMessage : public Behaviour {
public:
    static void reflect(ClassBuilder<ToastMessage>& c);

    // The latest toast message that started.
    static inline Ref<ToastMessage> Instance;

    void onStart() override;
    void ShowToastMessage(const std::string& Message);

private:
    // The UI thread's half, showToast, is the bridge's: it uses only what the runnable carries.
    void showToastOnUiThread(const std::string& text);

    std::string toastString;
    JavaGlobalRef currentActivity;
};

}  // namespace hotel
