/*
 * Shows an Android toast by going through Java and back: requestToastOnUiThread builds a Java
 * runnable on the game thread and gives it to the activity, and on the UI thread the runnable
 * enters native code at runnableShow, which calls showToast. bindToastRunnable has to run first,
 * as it ties the runnable's native method to runnableShow and stores the log and toast class
 * behind a mutex. After unbindToastRunnable the log is null and runnableShow returns without a
 * toast. Failures come back as messages, an empty string meaning success.
 */
#include "platform/ads/toast_jni.h"
#include "platform/services/log.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace hotel {

// A JNIEnv belongs to one thread, so the VM is kept instead and reset asks it for the calling
// thread's env. A null env or object leaves the reference empty.
JavaGlobalRef::JavaGlobalRef(JNIEnv* env, jobject object) {
    if (!env || !object) return;
    if (env->GetJavaVM(&vm_) != JNI_OK) return;
    ref_ = env->NewGlobalRef(object);
}

// The source is left with null pointers, so its destructor deletes nothing and the Java reference
// keeps a single owner.
JavaGlobalRef::JavaGlobalRef(JavaGlobalRef&& o) noexcept
    : vm_(std::exchange(o.vm_, nullptr)), ref_(std::exchange(o.ref_, nullptr)) {}

JavaGlobalRef& JavaGlobalRef::operator=(JavaGlobalRef&& o) noexcept {
    // Without this check, assigning an object to itself would delete its reference in reset and
    // leave it empty.
    if (this != &o) {
        reset();
        vm_ = std::exchange(o.vm_, nullptr);
        ref_ = std::exchange(o.ref_, nullptr);
    }
    return *this;
}

void JavaGlobalRef::reset() {
    if (ref_ && vm_) {
        void* env = nullptr;
        if (vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) static_cast<JNIEnv*>(env)->DeleteGlobalRef(ref_);
    }
    ref_ = nullptr;
    vm_ = nullptr;
}

namespace {

// A pending Java exception ends the steps; it is cleared so that the game thread can go on.
bool thrown(JNIEnv* env) {
    // JNI allows very few calls while an exception is pending. Callers therefore test thrown(env)
    // before a null result: the exception is cleared even when the result is null too.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The game thread never returns to Java, so its local references are dropped by hand.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        // Popping frees the local references made since the push, so an object that must outlive
        // the frame needs a global reference. After a failed push there is nothing of ours to pop,
        // and popping would hit the caller's frame.
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
    bool ok_;
};

// A thread that native code attached to the VM finds only the platform's classes by name; the game's own
// are asked of the loader of one of its classes. `name` is slashed, as for FindClass.
jclass gameClass(JNIEnv* env, jclass anchor, const std::string& name) {
    // The anchor is itself an object of java.lang.Class, so its object class is where
    // getClassLoader is found.
    jmethodID getLoader = env->GetMethodID(env->GetObjectClass(anchor), "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (thrown(env) || !getLoader) return nullptr;
    jobject loader = env->CallObjectMethod(anchor, getLoader);
    if (thrown(env)) return nullptr;
    if (!loader) {  // a platform class: its loader is the VM's own
        jclass found = env->FindClass(name.c_str());
        return thrown(env) ? nullptr : found;
    }
    jmethodID loadClass =
        env->GetMethodID(env->GetObjectClass(loader), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (thrown(env) || !loadClass) return nullptr;
    // loadClass wants the dotted name: "hotel/platform/ToastTask" becomes
    // "hotel.platform.ToastTask".
    std::string dotted = name;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring binaryName = env->NewStringUTF(dotted.c_str());
    if (thrown(env) || !binaryName) return nullptr;
    auto found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, binaryName));
    return thrown(env) ? nullptr : found;
}

// Copies the raw bytes, taking the length from the view, so the text needs no closing zero.
// Returns null when Java cannot make the array; the exception is then still pending and the caller
// has to clear it with thrown.
jbyteArray bytesOf(JNIEnv* env, std::string_view text) {
    const auto size = static_cast<jsize>(text.size());
    jbyteArray bytes = env->NewByteArray(size);
    if (!bytes) return nullptr;
    env->SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(text.data()));
    return bytes;
}

// Where the runnable's native calls write, and the toast class they open.
struct RunnableBinding {
    std::mutex mutex;
    Log* log = nullptr;
    std::string toastClass;
};
RunnableBinding& binding() {
    static RunnableBinding b;
    return b;
}

void JNICALL runnableShow(JNIEnv* env, jclass, jobject activity, jbyteArray text) {
    // The text is copied out of the Java array before the lock is taken; a null array counts as an
    // empty text.
    std::string bytes;
    if (text) {
        const jsize size = env->GetArrayLength(text);
        bytes.resize(static_cast<std::size_t>(size));
        env->GetByteArrayRegion(text, 0, size, reinterpret_cast<jbyte*>(bytes.data()));
    }
    RunnableBinding& b = binding();
    // The lock is held until showToast returns, so unbindToastRunnable waits for a running call,
    // and the log is not used once unbinding has returned.
    std::lock_guard lock(b.mutex);
    if (!b.log) return;
    if (std::string failed = showToast(env, activity, bytes, *b.log, b.toastClass.c_str()); !failed.empty())
        b.log->error("toast not shown: " + failed);
}

}  // namespace

std::string requestToastOnUiThread(JNIEnv* env, jclass playerClass, std::string_view text, JavaGlobalRef& activity) {
    // Emptied first, so that a call that fails early does not leave the activity of an earlier
    // call in the caller's hands.
    activity.reset();
    // Room for 16 local references; the steps below make at most nine, five of them inside
    // gameClass.
    LocalFrame frame(env, 16);
    if (!frame.ok() || thrown(env)) return "no room for Java references";
    if (!playerClass) return "no player class";
    jfieldID field = env->GetStaticFieldID(playerClass, java_names::kCurrentActivity, java_names::kActivityType);
    if (thrown(env) || !field) return "the player class has no static field currentActivity";
    jobject current = env->GetStaticObjectField(playerClass, field);
    if (thrown(env) || !current) return "no current activity";
    // The global reference outlives the local frame. It is set before the runnable is made, so the
    // caller holds the activity even when a later step fails.
    activity = JavaGlobalRef(env, current);

    jclass taskClass = gameClass(env, playerClass, java_names::kToastTask);
    if (!taskClass) return std::string("no runnable class ") + java_names::kToastTask;
    jmethodID make = env->GetMethodID(taskClass, "<init>", "(Ljava/lang/Object;[B)V");
    if (thrown(env) || !make) return "the runnable class cannot be made from an activity and a text";
    jbyteArray bytes = bytesOf(env, text);
    if (thrown(env) || !bytes) return "no room for the text";
    jobject task = env->NewObject(taskClass, make, current, bytes);
    if (thrown(env) || !task) return "the runnable could not be made";

    jmethodID runOnUiThread = env->GetMethodID(env->GetObjectClass(current), "runOnUiThread", "(Ljava/lang/Runnable;)V");
    if (thrown(env) || !runOnUiThread) return "the activity has no runOnUiThread";
    env->CallVoidMethod(current, runOnUiThread, task);
    if (thrown(env)) return "runOnUiThread threw";
    return {};
}

std::string showToast(JNIEnv* env, jobject activity, std::string_view text, Log& log, const char* toastClass) {
    log.info("Running on UI thread");
    if (!activity) return "no activity";
    jmethodID getContext =
        env->GetMethodID(env->GetObjectClass(activity), "getApplicationContext", "()Landroid/content/Context;");
    if (thrown(env) || !getContext) return "the activity has no getApplicationContext";
    jobject context = env->CallObjectMethod(activity, getContext);
    if (thrown(env)) return "getApplicationContext threw";

    // Called from the runnable's native method, FindClass searches through that class's loader, so
    // toastClass may name a class of the game as well as one of the platform.
    jclass toast = env->FindClass(toastClass);
    if (thrown(env) || !toast) return std::string("no toast class ") + toastClass;

    jclass stringClass = env->FindClass("java/lang/String");
    if (thrown(env) || !stringClass) return "no class java.lang.String";
    // NewStringUTF reads modified UTF-8, which writes characters beyond U+FFFF, such as most
    // emoji, differently from standard UTF-8. The text therefore goes over as bytes, and Java
    // decodes them by the named charset.
    jmethodID makeString = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    if (thrown(env) || !makeString) return "java.lang.String cannot be made from bytes";
    jbyteArray bytes = bytesOf(env, text);
    jstring charset = env->NewStringUTF("UTF-8");
    if (thrown(env) || !bytes || !charset) return "no room for the text";
    jobject message = env->NewObject(stringClass, makeString, bytes, charset);
    if (thrown(env) || !message) return "the text could not be made a Java string";

    jfieldID shortField = env->GetStaticFieldID(toast, "LENGTH_SHORT", "I");
    if (thrown(env) || !shortField) return "the toast class has no LENGTH_SHORT";
    const jint duration = env->GetStaticIntField(toast, shortField);

    // makeText returns the toast class itself, so the signature has to follow toastClass: for
    // "android/widget/Toast" it ends in ")Landroid/widget/Toast;".
    const std::string signature = std::string("(Landroid/content/Context;Ljava/lang/CharSequence;I)L") + toastClass + ";";
    jmethodID makeText = env->GetStaticMethodID(toast, "makeText", signature.c_str());
    if (thrown(env) || !makeText) return "the toast class has no makeText";
    jobject shown = env->CallStaticObjectMethod(toast, makeText, context, message, duration);
    if (thrown(env) || !shown) return "makeText made no toast";
    jmethodID show = env->GetMethodID(toast, "show", "()V");
    if (thrown(env) || !show) return "the toast has no show";
    env->CallVoidMethod(shown, show);
    if (thrown(env)) return "show threw";
    return {};
}

std::string bindToastRunnable(JNIEnv* env, jclass playerClass, Log& log, std::string toastClass) {
    LocalFrame frame(env, 8);
    if (!frame.ok() || thrown(env)) return "no room for Java references";
    if (!playerClass) return "no player class";
    jclass taskClass = gameClass(env, playerClass, java_names::kToastTask);
    if (!taskClass) return std::string("no runnable class ") + java_names::kToastTask;
    // The name and signature must match the native method declared in the Java class. It has to be
    // static there, since runnableShow takes a jclass as its second argument.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("show"), const_cast<char*>("(Ljava/lang/Object;[B)V"), reinterpret_cast<void*>(&runnableShow)}};
    if (env->RegisterNatives(taskClass, methods, 1) != JNI_OK || thrown(env))
        return "the runnable's native method could not be bound";
    // Written only once the native method is bound, so a failed call leaves the earlier log and
    // toast class in force. A second successful call replaces both. The log is kept by pointer and
    // must live until it is unbound.
    RunnableBinding& b = binding();
    std::lock_guard lock(b.mutex);
    b.log = &log;
    b.toastClass = std::move(toastClass);
    return {};
}

void unbindToastRunnable(const Log& log) {
    RunnableBinding& b = binding();
    std::lock_guard lock(b.mutex);
    // Only the log now in force is taken away: if another log was bound since, a late call for the
    // old one changes nothing.
    if (b.log == &log) b.log = nullptr;
}

}  // namespace hotel
