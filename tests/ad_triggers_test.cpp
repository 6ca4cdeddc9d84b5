// The ad triggers on the real scenes: the large banner and its swap on the quit dialog, the pool's
// interstitial, and the padlocks that a rewarded video opens for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ads/ad_class_state.h"
#include "ads/ad_manager.h"
#include "ads/big_banner.h"
#include "ads/rewarded_video_ad_caller.h"
#include "platform/ads/ad_creatives.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Drives whole scenes and judges them by what they leave behind: log lines matched in full, the
// creatives the desktop network has on screen, and the stored preferences. Reachability is set
// through the recording app services, so a trigger can be tried both online and offline. The waits
// are chosen to fall on either side of a trigger's delay or of the video's countdown, so changing
// those times means changing the waits too. The padlock tests share one walk through the pool,
// which needs the hotel to have finished loading first.
int count(const Harness& h, const std::string& line) {
    auto t = h.logTexts();
    return static_cast<int>(std::count(t.begin(), t.end(), line));
}

// Compares kind as well as size, so a full-screen ad on top is never taken for a banner.
bool up(DesktopAdNetwork& net, AdSize size) {
    auto v = net.onScreen();
    return std::any_of(v.begin(), v.end(), [&](auto& c) { return c.kind == CreativeView::Kind::Banner && c.size == size; });
}

// The cast is to a reference, so it throws std::bad_cast if the harness runs with another kind of
// app services.
RecordingAppServices& app(Harness& h) { return dynamic_cast<RecordingAppServices&>(h->app()); }

TEST(BigBanner, TheQuitDialogSwapsTheBannersInTheirOrderEachWay) {
    Harness h("main");
    auto& net = *h->module<DesktopAdNetwork>();
    h.advance(1.0);
    AdManager::Instance()->bannerShow();
    h.advance(1.0);
    EXPECT_FALSE(up(net, kMediumRectangle));  // loaded hidden
    // Start-up makes banner calls of its own; this mark lets the later comparison look only at
    // those made from the dialog's opening on.
    const auto before = net.bannerCalls().size();

    h.back();  // the menu opens its quit dialog
    h.advance(0.1);
    EXPECT_TRUE(up(net, kMediumRectangle));
    EXPECT_FALSE(up(net, kStandardBanner));
    EXPECT_EQ(net.onScreen()[0].area.min, (Vec2{990, 345}));  // 450 x 375 in the bottom-right corner
    EXPECT_EQ(count(h, "Showing Big banner view."), 1);

    h.press("noButton");
    h.advance(0.1);
    EXPECT_FALSE(up(net, kMediumRectangle));
    EXPECT_TRUE(up(net, kStandardBanner));
    const auto calls = net.bannerCalls();
    // The order is part of the check: in both directions the large banner is changed first and the
    // ordinary one second.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()),
              (std::vector<std::string>{"show 300x250", "hide 320x50", "hide 300x250", "show 320x50"}));
    // The ordinary banner has been shown twice by now but is counted once.
    EXPECT_EQ(count(h, "Banner view recorded an impression."), 2);  // the large one and the ordinary one
}

TEST(BigBanner, AShowBeforeItExistsCreatesItHidden) {
    Harness h("main");  // created, not started: no large banner yet
    // With no banner to show, this call only creates one. It stays hidden after its ad has loaded,
    // and it takes another call, below, to bring it up.
    BigBanner::Instance()->bannerBigBannerShow();
    auto& net = *h->module<DesktopAdNetwork>();
    h.advance(1.0);
    EXPECT_FALSE(up(net, kMediumRectangle));
    EXPECT_EQ(count(h, "Showing Big banner view."), 0);
    EXPECT_EQ(net.loads(AdFormat::Banner), 2);  // that one, then the start-up's fresh one
    BigBanner::Instance()->bannerBigBannerShow();
    h.frame();
    EXPECT_TRUE(up(net, kMediumRectangle));
}

TEST(AdCaller, ShowsTheInterstitialASecondAfterThePoolOpensOnlyWhenOnlineAndStillThere) {
    struct Case {
        const char* name;
        bool online;
        double hideAfter;  // < 0: left on
        int shown;
    };
    // The interstitial is due 1.0 s after the pool opens. The second case leaves at 0.5 s, and the
    // third is offline at the moment of opening, which is when the connection counts.
    const Case cases[] = {{"leftOn", true, -1, 1}, {"hiddenFirst", true, 0.5, 0}, {"offline", false, -1, 0}};
    for (const Case& c : cases) {
        Harness h("RestaurantScene");
        h.advance(kHotelLoading);
        h.advance(1.0);
        app(h).setReachability(c.online ? Reachability::ViaLocalNetwork : Reachability::NotReachable);
        SceneObject& pool = h.find("Hotel/panel8");
        pool.setActive(true);
        h.advance(0.3);
        app(h).setReachability(Reachability::ViaCarrierNetwork);  // coming back online starts nothing
        if (c.hideAfter >= 0) {
            // 0.3 s have already passed since the opening, so only the remaining 0.2 s are waited
            // before hiding.
            h.advance(c.hideAfter - 0.3);
            pool.setActive(false);
        }
        // For the pool left on this makes 0.95 s, just short of the delay; the 2.0 s after it go
        // well beyond.
        h.advance(0.65);
        if (c.hideAfter < 0) {
            EXPECT_EQ(count(h, "Showing interstitial ad."), 0) << c.name;  // not before 1.0 s
        }
        h.advance(2.0);
        EXPECT_EQ(count(h, "Showing interstitial ad."), c.shown) << c.name;
        // Rules out an ad that had not loaded as the reason for a count of zero.
        EXPECT_EQ(count(h, "Interstitial ad is not ready yet."), 0) << c.name;
    }
}

// Walks into the pool, closes its interstitial, presses the slide's padlock and watches the video to its end.
void openSlideLock(Harness& h) {
    h.advance(1.0);
    h.press("poolButton");
    // Covers the pool's opening and the second that its interstitial waits.
    h.advance(2.5);
    h.tapAt(creativeCloseControl().centre());
    // The interstitial has to be gone before the padlock is pressed, since an ad on screen takes
    // every press.
    h.advance(0.2);
    h.press("slideLock");
    // Just over the video's 5 s countdown: the reward has been given and the close control is
    // there to tap.
    h.advance(5.2);
    h.tapAt(creativeCloseControl().centre());
    h.advance(0.2);
}

TEST(RewardedVideoAdCaller, APadlockOpensForGoodAcrossRuns) {
    // The process id keeps test processes running at the same time out of each other's stored
    // values.
    const auto dir = std::filesystem::temp_directory_path() / ("hotel_locks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto prefs = dir / "prefs.json";
    {
        // Each run has its own block, so the first engine is gone before the second one opens the
        // same preferences file.
        Harness h("RestaurantScene", std::nullopt, 1, prefs);
        h.advance(kHotelLoading);
        openSlideLock(h);
        EXPECT_EQ(count(h, "Video watched"), 1);
        EXPECT_FALSE(h.find("panel8/dropLayer/slideLock").activeSelf());
        EXPECT_EQ(h->prefs().getInt("slideLock"), 1);
    }
    {
        Harness h("RestaurantScene", std::nullopt, 1, prefs);
        h.advance(kHotelLoading);
        EXPECT_TRUE(h.find("panel8/dropLayer/slideLock").activeSelf());  // the pool is not open yet
        h.find("Hotel/panel8").setActive(true);
        h.frame();
        EXPECT_FALSE(h.find("panel8/dropLayer/slideLock").activeSelf());  // switched itself off on being shown
        // No video plays in this run, and each harness starts with an empty log. The one line
        // therefore comes from the lock opening itself from its stored value.
        EXPECT_EQ(count(h, "Video watched"), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(RewardedVideoAdCaller, TwoLocksWithOneNameShareTheirStoredValue) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    SceneObject& pool = h.find("Hotel/panel8");
    // Copied before the video is watched, so the twin starts closed and can learn of the reward
    // only through the preference stored under their common name.
    SceneObject& twin = h->copy(h.find("panel8/dropLayer/slideLock"), &pool);
    EXPECT_EQ(twin.name(), "slideLock");
    openSlideLock(h);
    EXPECT_EQ(h->prefs().getInt("slideLock"), 1);
    // Switching the pool off and on makes the twin read that value again.
    pool.setActive(false);
    pool.setActive(true);
    h.frame();
    EXPECT_FALSE(twin.activeSelf());
}

TEST(RewardedVideoAdCaller, StaysClosedOfflineOrWhenTheVideoIsLeftEarly) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.advance(1.0);
    SceneObject& lock = h.find("panel8/dropLayer/slideLock");
    app(h).setReachability(Reachability::NotReachable);
    // Called directly, so the pool need not be open and its interstitial stays out of the way.
    lock.get<RewardedVideoAdCaller>()->WatchRewardedVideo();
    h.advance(0.5);
    EXPECT_TRUE(h->module<DesktopAdNetwork>()->onScreen().size() == 1);  // only the banner
    app(h).setReachability(Reachability::ViaLocalNetwork);
    lock.get<RewardedVideoAdCaller>()->WatchRewardedVideo();
    // 2 s is well inside the 5 s countdown; the 5 s after the back key then run past its end.
    h.advance(2.0);
    h.back();  // left before the reward
    h.advance(5.0);
    EXPECT_EQ(count(h, "Video watched"), 0);
    EXPECT_TRUE(lock.activeSelf());
    // The key must be missing altogether, not stored as zero.
    EXPECT_FALSE(h->prefs().has("slideLock"));
}

// A lock stores its state under its object's name, so two locks sharing a name would open together
// for a single video.
TEST(RewardedVideoAdCaller, EveryLockHasItsOwnName) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    std::vector<std::string> names;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.get<RewardedVideoAdCaller>()) names.push_back(o.name());
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(o.child(i));
    };
    for (auto* r : h->roots()) walk(*r);
    // Without this minimum, a walk that found no locks would pass the test for duplicates.
    EXPECT_GE(names.size(), 4u);
    auto sorted = names;
    // adjacent_find compares neighbours only, so equal names have to be sorted next to each other
    // first.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
}  // namespace hotel::test
