// Toast messages off Android: nothing at all, or with --show-toasts, the text at the bottom for two seconds.
#include <gtest/gtest.h>

#include "ads/toast_message.h"
#include "platform/ads/toast_display.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

constexpr const char* kRateToast = "Opening the store page to rate the hotel";

// The log is counted after the menu has loaded, so only lines caused by the two requests, one
// direct and one through the button, could change the number. A line of any level would fail the
// test.
TEST(ToastMessage, OffAndroidNothingHappensAndNothingIsLogged) {
    Harness h("main");
    h.advance(kMenuLoading);
    const auto before = h->log().lines().size();
    h.behaviour<ToastMessage>("MenuController").ShowToastMessage("hello");
    h.press("rateUsButton");
    h.advance(0.5);
    EXPECT_EQ(h->log().lines().size(), before);
    EXPECT_EQ(h->module<ToastDisplay>(), nullptr);
    EXPECT_EQ(h->app().isAndroid(), false);
}

SetupOptions showingToasts() {
    SetupOptions o;
    o.showToasts = true;
    return o;
}

// The toast is up for 2 seconds from the press: after 1.8 about 0.2 remain, with two frames of
// 1/60 second allowed as error. Once it is down, the module has to report no work at all, or an
// idle window would keep waking.
TEST(ToastDisplay, TheStoreControlShowsItsToastForTwoSeconds) {
    Harness h("main", showingToasts());
    h.advance(kMenuLoading);
    h.press("rateUsButton");
    auto& toasts = *h->module<ToastDisplay>();
    EXPECT_EQ(toasts.current(), kRateToast);
    h.advance(1.8);
    EXPECT_EQ(toasts.current(), kRateToast);
    EXPECT_NEAR(toasts.workDueIn(), 0.2, 2.0 / 60);  // a sleeping window wakes to take it down
    h.advance(0.2);
    EXPECT_EQ(toasts.current(), "");
    EXPECT_EQ(toasts.workDueIn(), Engine::kNoWork);
    EXPECT_TRUE(h.errors().empty());
}

// The second toast waits until the first has had its full time, so they show from 0 to 2 and from
// 2 to 4 seconds. waiting() leaves out the one on show, hence 1 and not 2.
TEST(ToastDisplay, TwoRequestsInOneFrameShowOneAfterTheOther) {
    Harness h("main", showingToasts());
    h.advance(0.2);
    auto& toast = h.behaviour<ToastMessage>("MenuController");
    toast.ShowToastMessage("first");
    toast.ShowToastMessage("second");
    auto& toasts = *h->module<ToastDisplay>();
    EXPECT_EQ(toasts.current(), "first");
    EXPECT_EQ(toasts.waiting(), 1u);
    h.advance(2.0);
    EXPECT_EQ(toasts.current(), "second");
    h.advance(2.0);
    EXPECT_EQ(toasts.current(), "");
}

// Each scene is opened directly in a fresh harness, so none can lean on a component that an
// earlier scene left behind.
TEST(ToastMessage, EveryScenesSoundManagerCarriesOne) {
    for (const char* scene : {"main", "outdoorScene", "RestaurantScene"}) {
        Harness h(scene);
        h.frame();
        EXPECT_NE(h.find("SoundManager").get<ToastMessage>(), nullptr) << scene;
        EXPECT_TRUE(ToastMessage::Instance) << scene;
    }
}

}  // namespace
}  // namespace hotel::test
