// The ad manager on the real scenes against the desktop ad network: start-up, the banner, and the
// interstitial and rewarded cycles with their log lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ad_class_state.h"
#include "ads/ad_manager.h"
#include "ads/rewarded_video_ad_caller.h"
#include "platform/ads/ad_creatives.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// The response text the desktop network gives with a loaded ad; the expected "loaded" lines below
// end with it.
const std::string kResponse = "Desktop test network: test creative";

// One scene under test with its ad network and a reading position in the log. The harness must
// stay the first member: `net` is initialised from it, and members are built in the order they are
// declared.
struct Ads {
    Harness h;
    DesktopAdNetwork& net = *h->module<DesktopAdNetwork>();
    // Index of the first log line that lines() has not looked at yet.
    std::size_t mark = 0;

    explicit Ads(const std::string& scene, std::function<void(AdNetworkSettings&)> change = nullptr) : h(scene) {
        if (change) net.configure(change);  // before the first frame, where the ad manager starts the network
    }
    AdManager& manager() { return *AdManager::Instance(); }
    // The ad state is looked up by engine, not by manager, so a test can follow it across a scene
    // change that replaces the manager.
    AdClassState& state() { return AdClassState::of(h.engine()); }
    // The ad lines written since the last call (or since the start); the menu's large banner writes
    // banner lines of its own, left out with `banners` false.
    std::vector<std::string> lines(bool banners = true) {
        std::vector<std::string> out;
        auto all = h->log().lines();
        for (std::size_t i = mark; i < all.size(); ++i) {
            const std::string& t = all[i].text;
            // A find result of 0 means the line begins with these words; a mention further in does
            // not count.
            if (!banners && t.find("Banner view") == 0) continue;
            // Keeps ad lines by their wording: " ad" or "Ad " anywhere, or one of three opening
            // words. "Showing interstitial ad." passes, and other log output is dropped.
            if (t.find(" ad") != std::string::npos || t.find("Ad ") != std::string::npos || t.find("Banner") == 0 ||
                t.find("Video") == 0 || t.find("Showing") == 0)
                out.push_back((all[i].level == LogLevel::Error ? "E " : "I ") + t);
        }
        // The mark moves past everything read, including lines that were filtered out, so a banner
        // line skipped once is not returned by a later call. Tests also call lines() and ignore
        // the result just to discard what start-up wrote.
        mark = all.size();
        return out;
    }
    void closeFullScreen() { h.tapAt(creativeCloseControl().centre()); }
    bool bannerUp(AdSize size) {
        // Comparing the size as well as the kind keeps the menu's large banner from being taken
        // for the standard one.
        auto v = net.onScreen();
        return std::any_of(v.begin(), v.end(), [&](auto& c) { return c.kind == CreativeView::Kind::Banner && c.size == size; });
    }
};

// One second covers the start-up and both loads. The expected lines are compared as a whole
// vector, so their order and the absence of extra lines are checked too.
TEST(AdStartUp, ConfiguresTheNetworkThenRequestsTheRewardedAdBeforeTheInterstitial) {
    Ads a("main");
    a.h.advance(1.0);
    const auto o = a.net.options();
    EXPECT_TRUE(o.pauseAppOnBackground);
    EXPECT_TRUE(o.eventsOnGameThread);
    EXPECT_EQ(o.requestConfiguration.childDirected, ChildDirectedTag::True);
    EXPECT_EQ(o.starts, 1);
    EXPECT_EQ(a.state().isInitialized, std::optional<bool>(true));
    EXPECT_EQ(a.lines(false), (std::vector<std::string>{
                             "I Ad network initialization complete.",
                             "I Rewarded ad loaded with response : " + kResponse,
                             "I Interstitial ad loaded with response : " + kResponse,
                         }));
    EXPECT_EQ(a.manager().bannerID, "hotel-test-banner");  // the network's test unit, the field's default
}

TEST(AdStartUp, AFailedStartUpRequestsNothing) {
    Ads a("main", [](AdNetworkSettings& s) { s.startFails = true; });
    a.h.advance(3.0);
    EXPECT_EQ(a.lines(false), (std::vector<std::string>{"E Ad network initialization failed."}));
    // Checks that the optional holds no value at all; one holding false would fail here, since
    // only its presence is tested.
    EXPECT_FALSE(a.state().isInitialized);
    EXPECT_EQ(a.net.loads(AdFormat::Interstitial), 0);
    EXPECT_EQ(a.net.loads(AdFormat::Rewarded), 0);
}

TEST(AdStartUp, ASecondManagerRemovesItselfAndALaterOneStartsAgain) {
    Ads a("main");
    // One frame lets the scene's own manager take its place before the copy is made, so the copy
    // is the one that has to go.
    a.h.frame();
    SceneObject& second = a.h->copy(a.h.find("AdManager"), nullptr);
    EXPECT_TRUE(second.destroyed());
    a.h.advance(1.0);
    EXPECT_EQ(a.net.options().starts, 1);
    // Kept only to compare addresses after the scene change; it must not be dereferenced once the
    // menu has gone.
    AdManager* first = &a.manager();

    a.h->loadScene("RestaurantScene");  // the menu's manager goes with its scene; the hotel's replaces it
    a.h.advance(1.0);
    EXPECT_NE(AdManager::Instance().get(), nullptr);
    EXPECT_NE(AdManager::Instance().get(), first);
    // The count belongs to the network, which outlives the scene: one start for the menu's manager
    // and one for the hotel's.
    EXPECT_EQ(a.net.options().starts, 2);
}

// The hub's onStart shows the banner without any call from the test. After that, hiding and
// showing must reuse the loaded banner instead of requesting another.
TEST(AdBanner, TheHubsStartUpCreatesLoadsAndShowsItOnce) {
    Ads a("RestaurantScene");
    a.h.advance(1.0);
    EXPECT_EQ(a.net.loads(AdFormat::Banner), 1);
    EXPECT_TRUE(a.bannerUp(kStandardBanner));
    const auto lines = a.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "I Banner view loaded an ad with response : " + kResponse), lines.end());

    a.manager().bannerShow();
    a.manager().bannerHide();
    a.h.frame();
    EXPECT_FALSE(a.bannerUp(kStandardBanner));
    a.manager().bannerShow();
    a.h.advance(1.0);
    EXPECT_TRUE(a.bannerUp(kStandardBanner));
    EXPECT_EQ(a.net.loads(AdFormat::Banner), 1);  // the same banner all along
    // The first show is the hub's, and the other three entries are the calls made above in their
    // order. Showing a banner that is already up is still passed on to the network.
    EXPECT_EQ(a.net.bannerCalls(), (std::vector<std::string>{"show 320x50", "show 320x50", "hide 320x50", "show 320x50"}));
}

TEST(AdBanner, SurvivesASceneChangeWithItsShownState) {
    Ads a("RestaurantScene");
    a.h.advance(1.0);
    a.manager().bannerHide();
    // Remembers which slot is in use, so the check at the end can tell a surviving banner from a
    // new one that looks the same.
    const BannerSlot* banner = a.state().bannerView.get();
    a.h->loadScene("main");
    a.h.advance(1.0);
    // The menu has a large banner of its own, so the check asks for the standard size alone.
    EXPECT_FALSE(a.bannerUp(kStandardBanner));  // still hidden, still there
    a.manager().bannerShow();
    a.h.advance(1.0);
    EXPECT_TRUE(a.bannerUp(kStandardBanner));
    EXPECT_EQ(a.state().bannerView.get(), banner);
    EXPECT_EQ(a.net.options().starts, 2);  // the menu's manager started the network again
}

TEST(AdBanner, WritesALineForEachOfItsSevenEvents) {
    {
        // The load error is set before the first frame, because the hub requests its banner during
        // start-up.
        Ads a("RestaurantScene", [](AdNetworkSettings& s) { s.of(AdFormat::Banner).loadError = AdError{2, "Offline."}; });
        a.h.advance(1.0);
        const auto lines = a.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "E Banner view failed to load an ad with error : Offline. (code 2)"),
                  lines.end());
        EXPECT_FALSE(a.bannerUp(kStandardBanner));  // the empty banner stays, and is not loaded again
        a.h.advance(3.0);
        EXPECT_EQ(a.net.loads(AdFormat::Banner), 1);
    }
    Ads a("RestaurantScene");
    a.h.advance(1.0);
    // Discards the start-up lines, so the next comparison sees only the click and the two full
    // screen events.
    a.lines();
    a.h.tapAt(creativeBannerArea(kStandardBanner, AdPosition::Bottom, 1.5f).centre());
    a.state().bannerView->events.fullScreenOpened.raise();  // the desktop banner opens nothing; its handlers are there
    a.state().bannerView->events.fullScreenClosed.raise();
    a.h.frame();
    EXPECT_EQ(a.lines(), (std::vector<std::string>{"I Banner view was clicked.", "I Banner view full screen content opened.",
                                                   "I Banner view full screen content closed."}));
    // Loaded, impression and paid were written at the load; a new banner gets the same handlers once each.
    a.manager().RequestBanner();
    a.h.advance(1.0);
    EXPECT_EQ(a.lines(), (std::vector<std::string>{"I Banner view loaded an ad with response : " + kResponse,
                                                   "I Banner view recorded an impression.", "I Banner view paid 1500 USD."}));
}

// Walks through a whole cycle: show, close, a refused show while the next ad loads, then a second
// show. Closing is what requests the next ad, and it writes two lines that differ only in the
// capital of "Ad".
TEST(AdInterstitial, LoadsShowsClosesAndReloadsWithItsLines) {
    Ads a("RestaurantScene");
    a.h.advance(1.0);
    a.lines();
    a.manager().ShowInterstialAd();
    a.h.advance(0.1);
    a.closeFullScreen();
    // No time passes between the close and this call, so the new ad cannot be ready and the error
    // line is expected.
    a.manager().ShowInterstialAd();  // the next one is loading
    a.h.advance(1.0);
    a.manager().ShowInterstialAd();
    a.h.advance(0.1);
    EXPECT_EQ(a.lines(), (std::vector<std::string>{
                             "I Showing interstitial ad.",
                             "I Interstitial ad full screen content opened.",
                             "I Interstitial ad recorded an impression.",
                             "I Interstitial ad paid 1500 USD.",
                             "I Interstitial ad full screen content closed.",
                             "I Interstitial Ad full screen content closed.",
                             "E Interstitial ad is not ready yet.",
                             "I Interstitial ad loaded with response : " + kResponse,
                             "I Showing interstitial ad.",
                             "I Interstitial ad full screen content opened.",
                             "I Interstitial ad recorded an impression.",
                             "I Interstitial ad paid 1500 USD.",
                         }));
    // One load at start-up and one after the close. The second ad is still open here, so it has
    // not asked for a third.
    EXPECT_EQ(a.net.loads(AdFormat::Interstitial), 2);
}

TEST(AdInterstitial, IsNotReadyBeforeTheFirstLoadAndAFailedLoadIsNeverRetried) {
    Ads a("RestaurantScene", [](AdNetworkSettings& s) { s.of(AdFormat::Interstitial).fillRate = 0; });
    // After a single frame the interstitial has not been requested yet, which the zero load count
    // below confirms.
    a.h.frame();
    a.manager().ShowInterstialAd();
    EXPECT_EQ(a.net.loads(AdFormat::Interstitial), 0);
    a.h.advance(5.0);
    a.manager().ShowInterstialAd();
    const auto lines = a.lines();
    // One refusal comes from before the load and one from after it failed; the single load after
    // five more seconds shows that nothing tried again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "E Interstitial ad is not ready yet."), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "E interstitial ad failed to load an ad with error : No fill. (code 3)"), 1);
    EXPECT_EQ(a.net.loads(AdFormat::Interstitial), 1);
}

// The ad loads normally but cannot open. The failure line is expected twice, and the failure
// requests the next ad just as a close does.
TEST(AdInterstitial, AFailureToOpenWritesItsLineTwiceAndRequestsTheNext) {
    Ads a("RestaurantScene", [](AdNetworkSettings& s) { s.of(AdFormat::Interstitial).showError = AdError{7, "Cannot."}; });
    a.h.advance(1.0);
    a.lines();
    a.manager().ShowInterstialAd();
    a.h.advance(1.0);
    const std::string failed = "E Interstitial ad failed to open full screen content with error : Cannot. (code 7)";
    EXPECT_EQ(a.lines(), (std::vector<std::string>{"I Showing interstitial ad.", failed, failed,
                                                   "I Interstitial ad loaded with response : " + kResponse}));
    // The start-up load plus the one that followed the failed show.
    EXPECT_EQ(a.net.loads(AdFormat::Interstitial), 2);
}

TEST(AdRewarded, ShowsWithTheRewardThenReloadsAndWritesNothingWhenNoneIsReady) {
    Ads a("RestaurantScene");
    a.h.frame();
    // Unlike the interstitial, a rewarded ad that is not ready leaves no error line, so the log
    // must stay empty.
    a.manager().ShowRewardAd();  // none ready: silence
    a.h.frame();
    EXPECT_TRUE(a.lines().empty());
    a.h.advance(1.0);
    a.lines();
    a.manager().ShowRewardAd();
    a.h.advance(5.2);
    a.closeFullScreen();
    a.h.advance(1.0);
    // The reward itself writes no line in this list; a line added for it would have to be entered
    // here in its place.
    EXPECT_EQ(a.lines(), (std::vector<std::string>{
                             "I Rewarded ad full screen content opened.",
                             "I Rewarded ad recorded an impression.",
                             "I Rewarded ad paid 1500 USD.",
                             "I Rewarded ad full screen content closed.",
                             "I Rewarded Ad full screen content closed.",
                             "I Rewarded ad loaded with response : " + kResponse,
                         }));
}

// The lock that asked for the video is destroyed while the ad is on screen. The rest of the ad
// must then run without unlocking anything or raising an error through the missing lock.
TEST(AdRewarded, ARewardAfterTheLockWasDestroyedOpensNothing) {
    Ads a("RestaurantScene");
    a.h.advance(1.0);
    SceneObject& lock = a.h.find("panel8/dropLayer/slideLock");
    lock.get<RewardedVideoAdCaller>()->WatchRewardedVideo();
    a.h.advance(1.0);
    a.h->destroy(lock);
    // With the second before the lock was destroyed, the ad has had six seconds, longer than the
    // 5.2 the test above waits before closing.
    a.h.advance(5.0);
    a.closeFullScreen();
    a.h.advance(0.5);
    const auto lines = a.lines();
    // No watched line and no saved "slideLock" key: the late reward left neither a log entry nor a
    // stored unlock.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "I Video watched"), 0);
    EXPECT_FALSE(a.h->prefs().has("slideLock"));
    EXPECT_TRUE(a.h.errors().empty());
}

TEST(AdInstance, ACallThroughADestroyedManagerIsABrokenLinkWithOneErrorLine) {
    Ads a("main");
    a.h.advance(1.0);
    a.h->loadScene("outdoorScene");  // no ad manager there: the menu's is gone
    a.h.frame();
    a.h.frame();
    // The accessor gives an empty link here rather than failing, which is why the hub's onStart
    // can test it before showing the banner.
    EXPECT_FALSE(AdManager::Instance());
    // Calling through the empty link throws, so code that may run in a scene without a manager has
    // to test the link first.
    EXPECT_THROW(AdManager::Instance()->bannerShow(), BrokenReference);
}

}  // namespace
}  // namespace hotel::test
