// The desktop ad network: start-up, loads and their answers, the creatives on screen, the input they take,
// and the thread its events arrive on.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>

#include "platform/ads/ad_creatives.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/core/assets.h"
#include "platform/core/input.h"
#include "platform/core/json_slot_access.h"
#include "platform/render/offscreen.h"
#include "platform/services/log.h"
#include "support/harness.h"
#include "support/probe.h"

namespace hotel::test {
namespace {

// An engine on the control fixture (button1 with a probe at reference 320..520 x 310..410) and its network.
struct Net {
    // Must stay the first member: net refers to a module owned by this engine, and members are
    // initialised in the order they are declared.
    Harness h{"engine_controls", fixtureContent()};
    DesktopAdNetwork& net = *h->module<DesktopAdNetwork>();
    std::vector<std::string> seen;  // what the handlers saw, in order

    Net() {
        // Events then arrive inside the frames the test runs, so handlers can append to seen
        // without a lock.
        net.setRaiseEventsOnGameThread(true);
        // Every format answers a load after 0.5 s. The load helpers below advance 0.6 s on the
        // strength of this, so a longer time here would make them return null.
        net.configure([](AdNetworkSettings& s) { s.all([](AdFormatSettings& f) { f.loadSeconds = 0.5; }); });
    }
    std::string unit(AdFormat f) { return net.testUnitId(f); }
    // The handlers capture this Net, so the events they are attached to may be raised only while
    // it lives. A paid value is written as "paid 1500 USD", which lets one list compare order and
    // contents together.
    void record(AdScreenEvents& e) {
        e.paid.attach([this](AdValue v) { seen.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode); });
        e.impressionRecorded.attach([this] { seen.push_back("impression"); });
        e.clicked.attach([this] { seen.push_back("clicked"); });
        e.fullScreenOpened.attach([this] { seen.push_back("opened"); });
        e.fullScreenClosed.attach([this] { seen.push_back("closed"); });
    }
    // Full-screen ads carry the same screen events as banners plus a failure to open, which sits
    // on the ad itself and is therefore attached here.
    void record(FullScreenAd& ad) {
        record(ad.events);
        ad.failedToOpen.attach([this](AdError e) { seen.push_back("failed to open: " + e.text()); });
    }
    // Loads and waits in one call. The callback writes to a local by reference, so the answer has
    // to come before the return: it is due at 0.5 s and the clock moves 0.6 s. A failed load gives
    // null.
    std::shared_ptr<InterstitialAd> loadInterstitial() {
        std::shared_ptr<InterstitialAd> got;
        net.loadInterstitial(unit(AdFormat::Interstitial), {}, [&](auto ad, auto) { got = ad; });
        h.advance(0.6);
        return got;
    }
    std::shared_ptr<RewardedAd> loadRewarded() {
        std::shared_ptr<RewardedAd> got;
        net.loadRewarded(unit(AdFormat::Rewarded), {}, [&](auto ad, auto) { got = ad; });
        h.advance(0.6);
        return got;
    }
    Vec2 closeControl() { return creativeCloseControl().centre(); }
};

// Runs the same start twice, once succeeding and once failing, with a fresh engine each time so
// that the count of starts begins at zero.
TEST(AdNetwork, StartsAfterItsLatencyWithAStatusOrNoneWhenItFails) {
    for (bool fails : {false, true}) {
        Net n;
        n.net.configure([&](AdNetworkSettings& s) {
            s.startFails = fails;
            s.startSeconds = 0.2;
        });
        // Two levels of optional keep two questions apart: the outer one says whether the callback
        // has run, the inner one whether it brought a status. A failed start is thus an outer
        // value holding an empty inner one.
        std::optional<std::optional<StartStatus>> got;
        n.net.start([&](std::optional<StartStatus> s) { got = s; });
        // 0.15 s is short of the 0.2 s latency, and the further 0.1 s makes 0.25 s, just past it.
        n.h.advance(0.15);
        EXPECT_FALSE(got);
        n.h.advance(0.1);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->has_value(), !fails);
        EXPECT_EQ(n.net.options().starts, 1);
    }
}

TEST(AdNetwork, KeepsTheOptionsAndTheChildDirectedTag) {
    Net n;
    // The numbers matter as well as the names: the state dump writes the tag as its number, so
    // True appears below as 1.
    EXPECT_EQ(static_cast<int>(ChildDirectedTag::Unspecified), -1);
    EXPECT_EQ(static_cast<int>(ChildDirectedTag::False), 0);
    EXPECT_EQ(static_cast<int>(ChildDirectedTag::True), 1);
    n.net.setPauseAppOnBackground(true);
    n.net.setRequestConfiguration({ChildDirectedTag::True});
    EXPECT_TRUE(n.net.options().pauseAppOnBackground);
    // Net's constructor asked for this; setting the other options must leave it in place.
    EXPECT_TRUE(n.net.options().eventsOnGameThread);
    EXPECT_EQ(n.net.options().requestConfiguration.childDirected, ChildDirectedTag::True);
    nlohmann::json dump;
    n.net.dumpState(jsonOut(dump));
    EXPECT_EQ(dump["ads"]["childDirected"], 1);
}

TEST(AdNetwork, GivesTheAdaptiveBannerTheStandardProportionsWithinItsLimits) {
    Net n;
    EXPECT_EQ(n.net.landscapeAnchoredAdaptiveBannerSize(kStandardBanner.width), (AdSize{320, 50}));
    // The standard 320 x 50 shape would give a width of 100 a height of about 15.6, which is
    // raised to the lower limit of 32. A width of 1000 would give 156.25, cut to the upper limit
    // of 90.
    EXPECT_EQ(n.net.landscapeAnchoredAdaptiveBannerSize(100).height, 32);
    EXPECT_EQ(n.net.landscapeAnchoredAdaptiveBannerSize(1000).height, 90);
    EXPECT_EQ(kMediumRectangle, (AdSize{300, 250}));
}

TEST(AdNetwork, AnchorsBannersAtTheSevenPositions) {
    struct Case {
        AdPosition position;
        Vec2 topLeft;
    };
    // 320 x 50 points at 1.5 reference pixels a point: 480 x 75.
    const Case cases[] = {
        {AdPosition::Top, {480, 0}},          {AdPosition::Bottom, {480, 645}},   {AdPosition::TopLeft, {0, 0}},
        {AdPosition::TopRight, {960, 0}},     {AdPosition::BottomLeft, {0, 645}}, {AdPosition::BottomRight, {960, 645}},
        {AdPosition::Center, {480, 322.5f}},
    };
    // The expected corners come from a 1440 x 720 reference area: right is 1440 - 480 = 960,
    // bottom is 720 - 75 = 645, and the centre is half of each, 480 and 322.5.
    for (const Case& c : cases) {
        const Rect r = creativeBannerArea(kStandardBanner, c.position, 1.5f);
        EXPECT_EQ(r.min, c.topLeft) << positionName(c.position);
        EXPECT_EQ(r.size(), (Vec2{480, 75})) << positionName(c.position);
        // Each position must survive the trip to its name and back, so two positions sharing a
        // name would fail here.
        EXPECT_EQ(positionFromName(positionName(c.position)), c.position);
    }
    EXPECT_FALSE(positionFromName("middle"));
}

TEST(AdNetwork, DrawsAShownBannerOnlyOnceItsAdHasLoadedAndRaisesTheImpressionOnce) {
    Net n;
    auto banner = n.net.createBanner(n.unit(AdFormat::Banner), kStandardBanner, AdPosition::Bottom);
    banner->loaded.attach([&] { n.seen.push_back("loaded"); });
    n.record(banner->events);
    // Showing comes before loading on purpose: the request to show is remembered and takes effect
    // once the ad arrives.
    banner->show();
    banner->load({});
    // 0.3 s is before the 0.5 s answer; the second 0.3 s takes the total to 0.6 s and past it.
    n.h.advance(0.3);
    EXPECT_TRUE(n.net.onScreen().empty());  // shown, but nothing to draw yet
    EXPECT_FALSE(banner->response());
    n.h.advance(0.3);
    ASSERT_EQ(n.net.onScreen().size(), 1u);
    EXPECT_EQ(n.net.onScreen()[0].area.min, (Vec2{480, 645}));
    ASSERT_TRUE(banner->response());
    // Hiding takes the creative off the screen but keeps the loaded ad, so the next show needs no
    // new load. The full comparison of seen then proves that the second showing added neither an
    // impression nor a payment.
    banner->hide();
    n.h.advance(0.1);
    EXPECT_TRUE(n.net.onScreen().empty());
    banner->show();
    n.h.advance(0.1);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"loaded", "impression", "paid 1500 USD"}));

    // Drawn above the game in grey; a press on it is a click and does not reach the game.
    OffscreenCanvas canvas({1440, 720}, n.h->assets(), n.h->log());
    ASSERT_TRUE(canvas.ok());
    canvas.draw(n.h.engine());
    // Two units inside the banner's top-left corner at (480, 645). The canvas has the reference
    // size, so reference positions serve as pixel positions. Equal red, green and blue mean grey.
    const SDL_Color edge = canvas.pixel(482, 647);
    EXPECT_EQ(edge.r, edge.g);
    EXPECT_EQ(edge.g, edge.b);
    n.h.tapAt({700, 680});
    n.h.frame();
    EXPECT_EQ(n.seen.back(), "clicked");
    // A drag of the game's that ends over the banner ends in the game, and is no click.
    const auto clicks = n.seen.size();
    // The press starts left of the banner, which spans x 480 to 960, and only the release falls on
    // it. Whoever got the press must get the release, or the game would go on seeing a held
    // pointer.
    n.h.down({100, 600});
    n.h.move({700, 680});
    n.h.up({700, 680});
    n.h.frame();
    EXPECT_FALSE(n.h->input().pointerDown());
    EXPECT_EQ(n.seen.size(), clicks);

    banner->destroy();
    n.h.frame();
    EXPECT_TRUE(n.net.onScreen().empty());
    // The handlers are still attached and a full second passes, twice the load time, so an answer
    // to this load would show up in seen.
    banner->load({});
    n.h.advance(1);
    EXPECT_EQ(n.seen.back(), "clicked");  // a destroyed banner raises nothing
}

TEST(AdNetwork, FailsLoadsAsItsSettingsSay) {
    // An empty unit stands for the interstitial test unit, so the two cases that leave it empty
    // fail by their settings and not by their id. The error holds the whole text, message and code
    // joined.
    struct Case {
        const char* name;
        std::function<void(AdNetworkSettings&)> change;
        std::string unit;
        std::string error;
    };
    const Case cases[] = {
        {"unknownUnit", [](AdNetworkSettings&) {}, "someone-elses-unit",
         "Unknown ad unit 'someone-elses-unit' for interstitial ads. (code 1)"},
        {"noFill", [](AdNetworkSettings& s) { s.of(AdFormat::Interstitial).fillRate = 0; }, "", "No fill. (code 3)"},
        {"loadError", [](AdNetworkSettings& s) { s.of(AdFormat::Interstitial).loadError = AdError{2, "Network down."}; },
         "", "Network down. (code 2)"},
    };
    for (const Case& c : cases) {
        // A new network for each case keeps one case's fill rate or error out of the next.
        Net n;
        n.net.configure(c.change);
        std::optional<AdError> error;
        // The called flag tells a load answered with an error from one never answered; without it
        // both would leave gotAd false.
        bool called = false, gotAd = false;
        n.net.loadInterstitial(c.unit.empty() ? n.unit(AdFormat::Interstitial) : c.unit, {}, [&](auto ad, auto e) {
            called = true;
            gotAd = ad != nullptr;
            error = e;
        });
        n.h.advance(0.6);
        ASSERT_TRUE(called) << c.name;
        EXPECT_FALSE(gotAd) << c.name;
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->text(), c.error) << c.name;
    }
}

TEST(AdNetwork, ShowsAnInterstitialOnceTakesEveryPressAndClosesOnItsControl) {
    Net n;
    // The probe counts presses that reach button1, so its pokes show whether the ad let any input
    // through.
    auto& probe = n.h.behaviour<Probe>("host");
    auto ad = n.loadInterstitial();
    ASSERT_TRUE(ad);
    n.record(*ad);
    EXPECT_TRUE(ad->canShow());
    EXPECT_EQ(ad->response()->text, "Desktop test network: test creative");
    ad->show();
    // Checked before any frame has run: an interstitial is used up by the call to show, not by its
    // appearance on screen.
    EXPECT_FALSE(ad->canShow());
    n.h.advance(0.1);
    ASSERT_EQ(n.net.onScreen().size(), 1u);
    EXPECT_TRUE(n.net.onScreen()[0].closable);

    n.h.tapAt({420, 360});  // on button1, under the ad
    n.h.back();             // the back key does not reach the game either: it closes the ad
    EXPECT_EQ(probe.pokes, 0);
    EXPECT_FALSE(n.h->input().backThisFrame());
    n.h.frame();
    EXPECT_TRUE(n.net.onScreen().empty());
    EXPECT_EQ(n.seen, (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "clicked", "closed"}));

    ad->show();
    // Two frames leave room for an event raised at the end of one and delivered at the start of
    // the next.
    n.h.frame();
    n.h.frame();
    EXPECT_EQ(n.seen.back(), "failed to open: The ad has already been shown or destroyed. (code 4)");
    // The same tap as before, now with no ad on top, does reach the button. This shows that the
    // earlier count of zero came from the ad and not from a tap that missed.
    n.h.tapAt({420, 360});
    EXPECT_EQ(probe.pokes, 1);
}

TEST(AdNetwork, ClosesAnInterstitialByItsCloseControl) {
    Net n;
    auto ad = n.loadInterstitial();
    n.record(*ad);
    ad->show();
    // The ad has to be on screen before the tap, or the press would go to the game below instead
    // of the close control.
    n.h.advance(0.1);
    n.h.tapAt(n.closeControl());
    n.h.frame();
    EXPECT_EQ(n.seen.back(), "closed");
    EXPECT_TRUE(n.net.onScreen().empty());
}

TEST(AdNetwork, FailsToOpenWithItsShowErrorAndWhileAnotherAdIsUp) {
    {
        Net n;
        auto first = n.loadInterstitial(), second = n.loadInterstitial();
        n.record(*second);
        // The screen is claimed by this call at once, so the second ad is refused even though no
        // frame has run. Showing it anyway ends in the failure event with code 5.
        first->show();
        EXPECT_FALSE(second->canShow());  // only one full-screen ad at a time
        second->show();
        n.h.advance(0.1);
        EXPECT_EQ(n.seen.back(), "failed to open: Another full-screen ad is showing. (code 5)");
    }
    Net m;
    // A show error leaves loading alone: the ad arrives as usual and fails only when shown. The
    // exact list below also rules out an "opened" or "impression" before the failure.
    m.net.configure([](AdNetworkSettings& s) { s.of(AdFormat::Interstitial).showError = AdError{6, "Broken."}; });
    auto ad = m.loadInterstitial();
    m.record(*ad);
    ad->show();
    m.h.advance(0.1);
    EXPECT_EQ(m.seen, (std::vector<std::string>{"failed to open: Broken. (code 6)"}));
    EXPECT_TRUE(m.net.onScreen().empty());
}

TEST(AdNetwork, PlaysTheRewardedVideoForItsCountdownThenRewardsThenOffersTheClose) {
    Net n;
    auto ad = n.loadRewarded();
    ASSERT_TRUE(ad);
    n.record(*ad);
    ad->show([&](AdReward r) { n.seen.push_back("reward " + r.type + " " + std::to_string(r.amount)); });
    // The seconds left are rounded up. With a 5 s video, 4.9 s left reads as 5; after about 2.6 s
    // the 2.4 s left read as 3; after about 5.1 s the countdown is over and the close control is
    // there.
    n.h.advance(0.1);
    ASSERT_EQ(n.net.onScreen().size(), 1u);
    EXPECT_EQ(n.net.onScreen()[0].secondsLeft, 5);
    EXPECT_FALSE(n.net.onScreen()[0].closable);
    n.h.tapAt(n.closeControl());  // no close control yet: a press on the video is a click
    n.h.advance(2.5);
    EXPECT_EQ(n.net.onScreen()[0].secondsLeft, 3);
    n.h.advance(2.5);
    EXPECT_TRUE(n.net.onScreen()[0].closable);
    n.h.tapAt(n.closeControl());
    n.h.frame();
    // The reward comes when the countdown ends and before the close, so game code can rely on
    // having it by the time "closed" arrives.
    EXPECT_EQ(n.seen, (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "clicked", "reward coins 1",
                                                "closed"}));
}

TEST(AdNetwork, ClosesTheRewardedVideoWithoutItsRewardOnTheBackKey) {
    Net n;
    auto ad = n.loadRewarded();
    n.record(*ad);
    ad->show([&](AdReward) { n.seen.push_back("reward"); });
    n.h.advance(2);
    n.h.back();
    // Closing at 2 s must also cancel the countdown. Six more seconds run past the 5 s mark, where
    // a reward still pending would have been raised.
    n.h.advance(6);
    EXPECT_EQ(n.seen.back(), "closed");
    EXPECT_EQ(std::count(n.seen.begin(), n.seen.end(), "reward"), 0);
}

// An idle window sleeps until the next work is due; the network names when its own is.
TEST(AdNetwork, SaysWhenItsNextAnswerOrCountdownStepIsDue) {
    Net n;
    n.h.frame();
    EXPECT_EQ(n.net.workDueIn(), Engine::kNoWork);
    // The answer to this load is left pending to read its due time. The helper call below then
    // advances 0.6 s and so answers both loads, after which nothing is due.
    n.net.loadRewarded(n.unit(AdFormat::Rewarded), {}, [](auto, auto) {});
    EXPECT_NEAR(n.net.workDueIn(), 0.5, 1e-9);
    auto ad = n.loadRewarded();
    n.h.frame();
    EXPECT_EQ(n.net.workDueIn(), Engine::kNoWork);
    ad->show([](AdReward) {});
    EXPECT_EQ(n.net.workDueIn(), 0);  // to be drawn, and its impression raised
    // After 0.25 s of a 5 s video 4.75 s are left, and the shown number next changes at 4 s left,
    // 0.75 s away. The lower bound of 0.7 allows for frames that overshoot a little.
    n.h.advance(0.25);
    EXPECT_GT(n.net.workDueIn(), 0.7);  // the countdown's next second
    EXPECT_LE(n.net.workDueIn(), 0.75 + 1e-9);
}

TEST(AdNetwork, CallsTheHandlersOfAnEventInTheOrderAttached) {
    AdEvent<int> e;
    std::vector<int> order;
    // Handler i adds i * 10 + v, so with v = 1 the four leave 1, 11, 21 and 31. Each entry names
    // its handler and proves that it got the value.
    for (int i = 0; i < 4; ++i) e.attach([&order, i](int v) { order.push_back(i * 10 + v); });
    e.raise(1);
    EXPECT_EQ(order, (std::vector<int>{1, 11, 21, 31}));
}

TEST(AdNetwork, RaisesOnItsOwnThreadUnlessAskedForTheGameThread) {
    for (bool gameThread : {true, false}) {
        Net n;
        n.net.setRaiseEventsOnGameThread(gameThread);
        // With no latency the start is answered in the very first frame, which leaves the choice
        // of thread as the only difference between the two runs.
        n.net.configure([](AdNetworkSettings& s) { s.startSeconds = 0; });
        std::atomic<bool> done{false};
        std::thread::id where;
        n.net.start([&](std::optional<StartStatus>) {
            where = std::this_thread::get_id();
            // Set last, because the waiting thread reads where only after it has seen done. The
            // atomic store makes the plain write before it visible there.
            done = true;
        });
        n.h.frame();  // answered at the end of this frame
        if (gameThread) {
            EXPECT_FALSE(done);
            n.h.frame();  // delivered at the start of the next
            ASSERT_TRUE(done);
            EXPECT_EQ(where, std::this_thread::get_id());
        } else {
            // Waits in real time, at least 5 s before giving up, and runs no frames: delivery on
            // the network's own thread must not depend on the game's frames.
            for (int i = 0; i < 5000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(done);
            EXPECT_NE(where, std::this_thread::get_id());
            EXPECT_EQ(where, n.net.eventThread());
        }
    }
}

// Handlers on the network's thread that call back into it while the game thread runs its frames.
TEST(AdNetwork, ServesHandlersOnItsOwnThreadThatCallBackIntoIt) {
    // Guards current, which the callback replaces on the network's thread. It holds a reference to
    // the latest ad after the callback has returned.
    std::mutex m;
    std::shared_ptr<InterstitialAd> current;
    std::atomic<int> shown{0}, closed{0};
    std::function<void()> request;
    Net n;  // after what its thread's handlers use: the engine, and the thread with it, go first
    n.net.setRaiseEventsOnGameThread(false);
    const std::string unit = n.unit(AdFormat::Interstitial);
    const auto gameThread = std::this_thread::get_id();
    // The unit is copied because the local string is declared after n and so dies before the
    // engine does. The copy lives in request, which is declared before n. The inner callback
    // copies gameThread for the same reason.
    request = [&, unit] {
        n.net.loadInterstitial(unit, {}, [&, gameThread](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
            EXPECT_NE(std::this_thread::get_id(), gameThread);
            ad->events.fullScreenOpened.attach([&] { ++shown; });
            ad->events.fullScreenClosed.attach([&] {
                // The next load is asked for before the close is counted. Once the loop below sees
                // the count, the request has therefore been made, and the final number of loads is
                // exact instead of a race.
                request();
                ++closed;
            });
            // Shown from inside the load callback, after both handlers are attached, so that the
            // opening cannot be missed. The move into current comes last because it empties ad.
            ad->show();
            std::lock_guard lock(m);
            current = std::move(ad);
        });
    };
    request();
    // Runs frames until the condition holds, at most 2000 of them. The short sleep gives the
    // network's thread time to run its handlers between frames.
    auto until = [&](auto done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            n.h.frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    for (int cycle = 1; cycle <= 3; ++cycle) {
        // Both parts are needed before the tap: the opening has been handled, and a creative is on
        // screen for the tap to land on.
        ASSERT_TRUE(until([&] { return shown == cycle && n.net.onScreen().size() == 1; })) << cycle;
        n.h.tapAt(n.closeControl());
        ASSERT_TRUE(until([&] { return closed == cycle; })) << cycle;
    }
    // One load from the first request and one from each of the three closes.
    EXPECT_EQ(n.net.loads(AdFormat::Interstitial), 4);
}

TEST(AdNetwork, ReadsItsSettingsSectionAndNamesWhatItCannotUse) {
    const auto section = nlohmann::json::parse(R"({
        "loadSeconds": 2, "fillRate": 0.5, "paid": { "value": 7, "currencyCode": "EUR" },
        "rewarded": { "loadSeconds": 0.1, "showError": { "code": 9, "message": "No." }, "testUnit": "r-unit" },
        "rewardSeconds": "five", "banner": 3, "interstitial": { "fillRate": 2, "loadError": "bad" }
    })");
    std::vector<std::string> problems;
    const AdNetworkSettings s = readAdNetworkSettings(section, problems);
    // Top-level values apply to every format and a format's own section overrides them: the banner
    // takes 2 s, rewarded its own 0.1 s. The unusable banner entry does not disturb what the
    // banner inherits.
    EXPECT_EQ(s.of(AdFormat::Banner).loadSeconds, 2);
    EXPECT_EQ(s.of(AdFormat::Rewarded).loadSeconds, 0.1);
    // An out-of-range value falls back to what the format had already inherited, here the
    // section's 0.5, not to a built-in value.
    EXPECT_EQ(s.of(AdFormat::Interstitial).fillRate, 0.5);
    EXPECT_EQ(s.of(AdFormat::Banner).paid, (AdValue{7, "EUR"}));
    EXPECT_EQ(s.of(AdFormat::Rewarded).showError, (AdError{9, "No."}));
    // The show error in the rewarded section stays with that format.
    EXPECT_FALSE(s.of(AdFormat::Interstitial).showError);
    EXPECT_EQ(s.testUnits.at(AdFormat::Rewarded), "r-unit");
    EXPECT_EQ(s.rewardSeconds, 5);
    // The whole list is compared, so the wording, the JSON path and the order of the problems are
    // all part of what this test fixes.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "/ads/rewardSeconds: expected a number from 0 to 3600; the default is kept",
                            "/ads/banner: expected an object; ignored",
                            "/ads/interstitial/fillRate: expected a number from 0 to 1; the default is kept",
                            "/ads/interstitial/loadError: expected null or { \"code\": whole number, \"message\": text }; "
                            "the default is kept",
                        }));
}

TEST(AdNetwork, KeepsTheGameSettingsTestUnits) {
    std::vector<std::string> problems;
    // Reads the settings file in the source tree itself, so an entry there that the reader cannot
    // use makes this test fail.
    const auto s = loadAdNetworkSettings(std::filesystem::path(HOTEL_SOURCE_DIR) / "content/settings.json", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.testUnits.at(AdFormat::Banner), "hotel-test-banner");
    EXPECT_EQ(s.rewardSeconds, 5);
}

}  // namespace
}  // namespace hotel::test
