// The pretend loading screens: the hotel's overlay bar and the menu's filling picture with its captions.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scene_flow/loading_text.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// ---- The hotel's overlay ----

class HotelLoading : public ::testing::Test {
protected:
    Harness h{"RestaurantScene"};
    SceneObject& overlay() { return h.find("Hotel/loading"); }
    float bar() { return h.find("Hotel/loading/bar/fill").get<Image>()->fill(); }

    // Frames after the overlay was shown, against the bar and the overlay: half a second empty, then
    // one step of 0.05 every three frames from frame 30, full at frame 87, hidden at frame 150 (2.5 s).
    void expectOneRun() {
        int frame = 0;
        auto runTo = [&](int target) {
            while (frame < target) {
                h.frame();
                ++frame;
            }
        };
        runTo(29);
        EXPECT_EQ(bar(), 0.0f);
        for (int step = 1; step <= 20; ++step) {
            runTo(30 + 3 * (step - 1));
            EXPECT_NEAR(bar(), 0.05f * static_cast<float>(step), 1e-5) << "step " << step;
            if (step < 20) {
                runTo(30 + 3 * (step - 1) + 2);
                EXPECT_NEAR(bar(), 0.05f * static_cast<float>(step), 1e-5) << "held after step " << step;
            }
        }
        EXPECT_EQ(bar(), 1.0f);  // twenty single-precision steps end just above 1
        runTo(149);
        EXPECT_TRUE(overlay().activeSelf());
        runTo(150);
        EXPECT_FALSE(overlay().activeSelf());
    }
};

TEST_F(HotelLoading, FillsInTwentyStepsAndHidesAfterTwoAndAHalfSeconds) {
    ASSERT_TRUE(overlay().activeSelf());
    expectOneRun();
}

TEST_F(HotelLoading, ShowingItAgainRestartsFromAnEmptyBar) {
    h.advance(3.0);
    ASSERT_FALSE(overlay().activeSelf());
    overlay().setActive(true);
    EXPECT_EQ(bar(), 0.0f);
    expectOneRun();
}

TEST_F(HotelLoading, ARunCutShortStopsWithItAndTheNextStartsAlone) {
    h.advance(1.0);  // half full
    overlay().setActive(false);
    h.advance(0.5);
    overlay().setActive(true);
    EXPECT_EQ(bar(), 0.0f);
    expectOneRun();  // a leftover run would fill the bar twice as fast
}

// While the card shows it takes every touch: a tap or a drag anywhere reaches nothing under it; once it
// has hidden itself the same touch works.
TEST_F(HotelLoading, TheCardTakesEveryTouchUntilItHides) {
    struct Touch {
        const char* name;
        std::function<void()> act;
        std::function<bool()> happened;
    };
    const std::vector<Touch> touches = {
        {"the way to the pool, bottom right", [&] { h.tapAt({1355, 645}); },
         [&] { return h.find("Hotel/panel8").activeSelf(); }},
        {"the grid's button", [&] { h.press("characterButton"); },
         [&] { return h.behaviour<restaurant>("Hotel").gridOpen; }},
        {"the stairs up", [&] { h.press("upStairsButton"); }, [&] { return h.find("Hotel/panel2").activeSelf(); }},
        {"the phone, dragged", [&] { h.dragTo("phone", {700, 300}, 0.3); },
         [&] { return (h.find("phone").worldPosition() - Vec2{-20.0f / 72, 60.0f / 72}).length() < 0.5f; }},
    };
    h.advance(0.2);
    for (auto& t : touches) {
        t.act();
        h.advance(0.1);
    }
    h.advance(2.4 - h->time());  // a switch of places comes a second after its press
    ASSERT_TRUE(overlay().activeSelf());
    for (auto& t : touches) EXPECT_FALSE(t.happened()) << t.name;
    EXPECT_TRUE(h.find("Hotel/panel1").activeSelf());
    const auto log = h.logTexts();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Showing interstitial ad."), 0);

    h.advance(0.2);  // the card has gone
    ASSERT_FALSE(overlay().activeInTree());
    for (std::size_t i : {std::size_t{1}, std::size_t{3}}) {
        touches[i].act();
        h.advance(0.1);
        EXPECT_TRUE(touches[i].happened()) << touches[i].name;
    }
}

// ---- The menu's loading panel ----

class MenuLoading : public ::testing::Test {
protected:
    Harness h{"main"};
    loadingtext& picture() { return h.behaviour<loadingtext>("loadingPanel/bar/fill"); }
    std::string percent() { return h.find("loadingPanel/percent").get<Text>()->text(); }
    std::string caption() { return h.find("loadingPanel/caption").get<Text>()->text(); }
    bool loadingShown() { return h.find("Canvas/loadingPanel").activeSelf(); }
    bool menuShown() { return h.find("Canvas/mainPanel").activeSelf(); }
};

TEST_F(MenuLoading, OpensTheMenuWhenFullInAboutASecond) {
    ASSERT_TRUE(loadingShown());
    ASSERT_FALSE(menuShown());
    h.advance(1.1);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(percent(), "100%");
}

TEST_F(MenuLoading, AtHalfSpeedCaptionsFollowThePercentageAndTheLastFrameSwitchesPanels) {
    picture().speed = 0.5f;
    h.find("loadingPanel/caption").get<Text>()->setText("set by the scene");
    h.frame();
    EXPECT_EQ(percent(), "0%");
    EXPECT_EQ(caption(), "set by the scene");  // a fill below 0.01 leaves the caption

    std::vector<int> seen;
    int frames = 1;
    while (percent() != "100%" && frames < 200) {
        h.frame();
        ++frames;
        const int p = std::stoi(percent());
        seen.push_back(p);
        if (p == 100) break;
        SCOPED_TRACE(p);
        EXPECT_EQ(caption(), p <= 33 ? "Loading..." : p <= 67 ? "Downloading..." : "Please wait...");
        EXPECT_TRUE(loadingShown());
        EXPECT_FALSE(menuShown());
    }
    for (int p : {33, 34, 67, 68}) EXPECT_NE(std::find(seen.begin(), seen.end(), p), seen.end()) << p;
    // Two seconds of frames (the last step may land a frame late in single precision).
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 121);
    EXPECT_EQ(caption(), "Please wait...");
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(menuShown());
}

TEST_F(MenuLoading, StillShownAfterAFullBarItStartsOverKeepingTheCaption) {
    // The panel that would hide the picture is another one, so the picture stays on screen.
    picture().loadingPanel = &h.find("Canvas/QuitGame");
    for (int i = 0; i < 70 && percent() != "100%"; ++i) h.frame();
    ASSERT_EQ(percent(), "100%");
    h.frame();
    EXPECT_EQ(h.find("loadingPanel/bar/fill").get<Image>()->fill(), 0.0f);
    EXPECT_EQ(percent(), "0%");
    EXPECT_EQ(caption(), "Please wait...");
    h.frame();
    EXPECT_EQ(percent(), "1%");
    EXPECT_EQ(caption(), "Loading...");
}

TEST(LoadingText, TheDefaultSpeedFillsInOneFrame) {
    Harness h("main");
    SceneObject& root = h->create("fastLoading");
    SceneObject& loadingPanel = h->create("panel", &root);
    SceneObject& mainPanel = h->create("menu", &root);
    mainPanel.setActive(false);
    SceneObject& picture = h->create("picture", &loadingPanel);
    picture.add<Image>();
    auto& count = h->create("count", &loadingPanel).add<Text>();
    auto& words = h->create("words", &loadingPanel).add<Text>();
    auto& behaviour = picture.add<loadingtext>();
    behaviour.text = &count;
    behaviour.textNormal = &words;
    behaviour.loadingPanel = &loadingPanel;
    behaviour.mainPanel = &mainPanel;
    ASSERT_EQ(behaviour.speed, 200.0f);
    h.frame();  // 1/60 s, more than 0.005 s
    EXPECT_EQ(count.text(), "100%");
    EXPECT_EQ(words.text(), "Please wait...");
    EXPECT_FALSE(loadingPanel.activeSelf());
    EXPECT_TRUE(mainPanel.activeSelf());
}

}  // namespace
}  // namespace hotel::test
