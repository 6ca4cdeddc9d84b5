// The toast's Java bridge in a real JVM: the game's activity and runnable classes, with test doubles of
// Android's activity, toast and UI thread (tests/java), compiled at build time.
#include <gtest/gtest.h>
#include <jni.h>

#include <sstream>

#include "ads/toast_message.h"
#include "platform/ads/toast_bridge.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Starts the JVM on the first call and hands the same one to every later call, since a process
// cannot create a second one. A failed start is remembered too: each later call returns null
// again, and SetUp then fails the test. A JNIEnv belongs to the thread that got it, so the tests
// must use it on the thread that made the first call.
JNIEnv* jvm() {
    static JNIEnv* env = [] {
        static std::string classPath = std::string("-Djava.class.path=") + HOTEL_JAVA_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-XX:-UsePerfData"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* e = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
        return e;
    }();
    return env;
}

// Calls a static method of a test double; fails the test on a Java exception.
jobject callStatic(JNIEnv* env, const char* cls, const char* name, const char* sig, jobject arg = nullptr) {
    jclass c = env->FindClass(cls);
    EXPECT_NE(c, nullptr) << cls;
    if (!c) return nullptr;
    jmethodID m = env->GetStaticMethodID(c, name, sig);
    EXPECT_NE(m, nullptr) << name;
    if (!m) return nullptr;
    jobject out = nullptr;
    const std::string s = sig;
    // The last character of the signature picks the JNI call: "(Ljava/lang/Object;)V" ends in V,
    // "()I" in I, and "()[Ljava/lang/String;" in a semicolon, which falls through to the object
    // call. An int result is dropped and null returned, so runUiThread makes its own call to get
    // the count.
    if (s.back() == 'V') env->CallStaticVoidMethod(c, m, arg);
    else if (s.back() == 'I') env->CallStaticIntMethod(c, m);
    else out = env->CallStaticObjectMethod(c, m, arg);
    // The exception has to be cleared here, because most JNI functions must not be called while
    // one is pending.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Java threw in " << name;
    }
    return out;
}

// Returns the calls that the Java doubles recorded, in order. The tests count on take also
// emptying the record: each comparison lists only what happened since the one before.
std::vector<std::string> takeCalls(JNIEnv* env) {
    auto array = static_cast<jobjectArray>(callStatic(env, "doubles/Calls", "take", "()[Ljava/lang/String;"));
    std::vector<std::string> out;
    // A null array, left by a failed call, gives an empty list.
    for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        // Through the Java string's own UTF-8 bytes: JNI's UTF form is not UTF-8 past the first plane.
        jclass sc = env->GetObjectClass(s);
        jmethodID getBytes = env->GetMethodID(sc, "getBytes", "(Ljava/lang/String;)[B");
        auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, getBytes, env->NewStringUTF("UTF-8")));
        std::string text(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
        env->GetByteArrayRegion(bytes, 0, env->GetArrayLength(bytes), reinterpret_cast<jbyte*>(text.data()));
        out.push_back(text);
    }
    return out;
}

// Runs the work waiting for the double's UI thread and returns how much there was: 2 after two
// requests, 0 when nothing was posted. Until this is called, no toast is made or shown.
int runUiThread(JNIEnv* env) {
    jclass c = env->FindClass("doubles/UiThread");
    jint n = env->CallStaticIntMethod(c, env->GetStaticMethodID(c, "runAll", "()I"));
    EXPECT_FALSE(env->ExceptionCheck());
    return n;
}

// The field is static and outlives a test, so a test that changes it has to put 0 back.
void setShortDuration(JNIEnv* env, jint value) {
    jclass toast = env->FindClass("android/widget/Toast");
    env->SetStaticIntField(toast, env->GetStaticFieldID(toast, "LENGTH_SHORT", "I"), value);
}

// Past plain ASCII and past the first plane, as UTF-8.
const std::string kText = "Hotel \xC3\xB6" "ffnet \xF0\x9F\x8F\xA8";

// Gives each test its own harness, while the JVM and the doubles' static state are shared by all
// of them. That is why the record is emptied at both ends of a test and the UI queue is run dry at
// the end.
class ToastBridge : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = jvm();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        takeCalls(env_);
        h_ = std::make_unique<Harness>("main");
        h_->advance(kMenuLoading);
        // The tests with a bridge need this, since off Android a toast request does nothing. The
        // cast is to a reference, so app services of another type would throw here and not go on
        // unnoticed.
        dynamic_cast<RecordingAppServices&>(engine().app()).setAndroid(true);
    }
    void TearDown() override {
        // A test that ends the activity itself sets activity_ to null, so that it is not ended
        // twice. After the harness is gone, work still queued is run and its record dropped, which
        // leaves the next test an empty queue.
        if (activity_) callStatic(env_, "doubles/Starter", "end", "(Ljava/lang/Object;)V", activity_);
        h_.reset();
        runUiThread(env_);
        takeCalls(env_);
    }
    Engine& engine() { return h_->engine(); }
    // The tests call this themselves, so that one of them can go without a bridge and another can
    // name a toast class that does not exist. The env is captured by value, so the lambda does not
    // depend on the fixture object.
    void addBridge(std::string toastClass = "android/widget/Toast") {
        JavaSide side;
        side.env = [env = env_] { return env; };
        side.playerClass = [](JNIEnv* env) { return env->FindClass("hotel/platform/HotelActivity"); };
        side.toastClass = std::move(toastClass);
        engine().addModule(std::make_unique<JavaToastBridge>(engine(), std::move(side)));
    }
    void startActivity() { activity_ = callStatic(env_, "doubles/Starter", "start", "()Ljava/lang/Object;"); }
    ToastMessage& toast() { return h_->behaviour<ToastMessage>("MenuController"); }
    std::vector<std::string> logOf(const char* fragment) {
        std::vector<std::string> out;
        for (auto& l : engine().log().lines())
            if (l.text.find(fragment) != std::string::npos) out.push_back(l.text);
        return out;
    }

    JNIEnv* env_ = nullptr;
    std::unique_ptr<Harness> h_;
    jobject activity_ = nullptr;
};

// Both requests are made before the UI thread runs, so each must keep its own text until then. If
// they shared one slot, "second" would be shown twice.
TEST_F(ToastBridge, TwoRequestsInOneFrameShowTwoToastsWithTheirOwnTexts) {
    addBridge();
    startActivity();
    setShortDuration(env_, 5);  // not Android's 0, so a duration not read from the class shows
    toast().ShowToastMessage(kText);
    toast().ShowToastMessage("second");
    setShortDuration(env_, 0);
    EXPECT_EQ(takeCalls(env_), (std::vector<std::string>{"runOnUiThread [main]", "runOnUiThread [main]"}));
    EXPECT_TRUE(logOf("Running on UI thread").empty());  // nothing of the toast runs on the game thread

    // The duration is 5 both while the toasts are requested and while they are made, so the check
    // holds wherever the bridge reads LENGTH_SHORT.
    setShortDuration(env_, 5);
    EXPECT_EQ(runUiThread(env_), 2);
    setShortDuration(env_, 0);
    EXPECT_EQ(takeCalls(env_), (std::vector<std::string>{
                                   "getApplicationContext [ui]",
                                   "makeText application context '" + kText + "' 5 [ui]",
                                   "show '" + kText + "' [ui]",
                                   "getApplicationContext [ui]",
                                   "makeText application context 'second' 5 [ui]",
                                   "show 'second' [ui]",
                               }));
    EXPECT_EQ(logOf("Running on UI thread").size(), 2u);
    EXPECT_TRUE(h_->errors().empty());
}

// One toast makes four calls: runOnUiThread, getApplicationContext, makeText and show. The text is
// therefore in the last one, calls[3].
TEST_F(ToastBridge, TheStoreControlsToastGoesThroughTheBridge) {
    addBridge();
    startActivity();
    h_->press("rateUsButton");
    runUiThread(env_);
    const auto calls = takeCalls(env_);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3], "show 'Opening the store page to rate the hotel' [ui]");
}

// Without an activity there is nothing to post to, so the error is there right after the request
// and the UI queue stays empty. Pressing playButton then shows that the scene can still change.
TEST_F(ToastBridge, NoActivityIsOneErrorLineAndTheGameGoesOn) {
    addBridge();
    startActivity();
    callStatic(env_, "doubles/Starter", "end", "(Ljava/lang/Object;)V", activity_);  // the activity is gone
    activity_ = nullptr;
    toast().ShowToastMessage("lost");
    EXPECT_EQ(h_->errors(), std::vector<std::string>{"toast not shown: no current activity"});
    EXPECT_EQ(runUiThread(env_), 0);
    EXPECT_TRUE(takeCalls(env_).empty());
    h_->press("playButton");
    h_->advance(0.2);
    EXPECT_EQ(engine().scene()->name(), "outdoorScene");
}

// The request is posted and its runnable gets as far as the application context, but no makeText
// or show follows. The last check matters because a failed class lookup leaves a Java exception
// pending, which would upset the next JNI calls.
TEST_F(ToastBridge, NoToastClassIsOneErrorLineFromTheUiThread) {
    addBridge("android/widget/NoSuchToast");
    startActivity();
    toast().ShowToastMessage("nowhere");
    EXPECT_EQ(runUiThread(env_), 1);
    EXPECT_EQ(takeCalls(env_), (std::vector<std::string>{"runOnUiThread [main]", "getApplicationContext [ui]"}));
    EXPECT_EQ(logOf("Running on UI thread").size(), 1u);
    EXPECT_EQ(h_->errors(), std::vector<std::string>{"toast not shown: no toast class android/widget/NoSuchToast"});
    EXPECT_FALSE(env_->ExceptionCheck());
}

// SetUp has switched Android on, but addBridge is not called, so the request finds no one to take
// it.
TEST_F(ToastBridge, AToastWithoutABridgeIsOneErrorLine) {
    toast().ShowToastMessage("no bridge");
    EXPECT_EQ(h_->errors(), std::vector<std::string>{"toast not shown: no Java bridge"});
}

}  // namespace
}  // namespace hotel::test
