// The hotel's hub: the grid toggle, the leave step and the ways between places, on the real scene.
#include <gtest/gtest.h>

#include "platform/animation/animation_player.h"
#include "platform/core/input.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;
using hotel::test::kHotelLoading;

namespace {

// A missing player gives "(no player)", so a test that expects "" also proves that the object has
// a player and that it has played no state yet.
std::string lastState(Harness& h, const std::string& path) {
    auto* a = h.find(path).get<AnimationPlayer>();
    return a ? a->lastState() : "(no player)";
}

// Reads the panel's own active flag, not its ancestors', and takes the bare panel name because the
// "Hotel/" prefix is added here.
bool shown(Harness& h, const char* panel) { return h.find(std::string("Hotel/") + panel).activeSelf(); }

TEST(Hub, TheGridOpensAndClosesWithItsSound) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    auto hub = restaurant::Instance();
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->gridOpen);
    h.press("characterButton");
    EXPECT_TRUE(hub->gridOpen);
    EXPECT_EQ(lastState(h, "Hotel/grid"), "gridOpen");
    h.press("characterButton");
    EXPECT_FALSE(hub->gridOpen);
    EXPECT_EQ(lastState(h, "Hotel/grid"), "gridClose");
    // The whole list is compared, so opening and closing each play "grid" once and any other
    // effect since the scene began would fail the test.
    EXPECT_EQ(h.effects(), (std::vector<std::string>{"grid", "grid"}));
    EXPECT_TRUE(shown(h, "panel1"));  // the panels are not touched
}

TEST(Hub, StartUpSetsTheResolutionAndSingleTouchWithoutAnAdManager) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.frame();
    EXPECT_FALSE(h->input().multiTouch());
    // A cast to a reference throws std::bad_cast if the harness runs on other services, so the
    // test fails here rather than reading a wrong object.
    auto& app = dynamic_cast<RecordingAppServices&>(h->app());
    // This has to stop the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(app.resolutions().empty());
    EXPECT_EQ(app.resolutions().back(), (ResolutionRequest{1440, 720, true}));
    EXPECT_TRUE(h.errors().empty());
}

TEST(LeaveStep, WithTheGridClosedClicksAndSwitchesAfterExactlyOneSecond) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("upStairsButton");  // the click lands on the second of these two frames
    EXPECT_EQ(h.effects(), (std::vector<std::string>{"click"}));
    EXPECT_EQ(lastState(h, "Hotel/grid"), "");
    EXPECT_EQ(lastState(h, "Hotel/panel1"), "");
    // The switch is due on the 60th frame after the press: 59 frames must still show the old
    // place, and the single frame below must change it.
    for (int i = 0; i < 59; ++i) h.frame();
    EXPECT_TRUE(shown(h, "panel1"));
    EXPECT_FALSE(shown(h, "panel2"));
    h.frame();
    EXPECT_FALSE(shown(h, "panel1"));
    EXPECT_TRUE(shown(h, "panel2"));
}

TEST(LeaveStep, WithTheGridOpenClosesItAndBumpsOnlyTheActivePanels) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("characterButton");
    h.press("poolButton");
    auto hub = restaurant::Instance();
    EXPECT_FALSE(hub->gridOpen);
    EXPECT_EQ(lastState(h, "Hotel/grid"), "gridClose");
    EXPECT_EQ(lastState(h, "Hotel/panel1"), "ReceptionDown");
    // These places are hidden when the button is pressed, so the leave step must not have started
    // a state on their players.
    for (const char* p : {"panel2", "panel3", "panel4", "panel5", "panel6", "panel8"})
        EXPECT_EQ(lastState(h, std::string("Hotel/") + p), "") << p;
    h.advance(1.0);
    EXPECT_FALSE(shown(h, "panel1"));
    EXPECT_TRUE(shown(h, "panel8"));
}

TEST(LeaveStep, TwoPressesWithinTheSecondGiveTwoSwitches) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("upStairsButton");
    h.advance(0.5);
    h.press("poolButton");
    h.advance(1.0);
    EXPECT_FALSE(shown(h, "panel1"));
    EXPECT_TRUE(shown(h, "panel2"));
    EXPECT_TRUE(shown(h, "panel8"));
}

TEST(Reception, TheWayOutLoadsTheStreetAndComingBackGivesAFreshHub) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    // The grid is left open on purpose: the closed grid expected after the return then shows that
    // no state was carried over from the first hub.
    h.press("characterButton");
    auto first = restaurant::Instance();
    h.press("outdoorButton");
    EXPECT_EQ(h->scene()->name(), "outdoorScene");
    // The handle taken before the scene change now tests false, so the hub has to be fetched again
    // after coming back.
    EXPECT_FALSE(first);
    h.press("closedoor");
    h.press("enterButton");
    ASSERT_EQ(h->scene()->name(), "RestaurantScene");
    auto fresh = restaurant::Instance();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->gridOpen);
    EXPECT_FALSE(fresh->sleep);
    EXPECT_FALSE(fresh->sleep1);
}

TEST(Cafe, LeadsOnToTheCorridorAndBackDown) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "off");  // the rules' own sounds only: no cuckoo in the corridor
    h.advance(kHotelLoading);
    h.press("upStairsButton");
    h.advance(1.0);
    h.press("corridorButton");
    h.advance(1.0);
    EXPECT_TRUE(shown(h, "panel3"));
    EXPECT_FALSE(shown(h, "panel2"));
    // Both panel2 and panel3 have a button of this name, so the path says which one is meant.
    h.press("panel3/dwnStairButton");
    h.advance(1.0);
    EXPECT_TRUE(shown(h, "panel2"));
    h.press("panel2/dwnStairButton");
    h.advance(1.0);
    EXPECT_TRUE(shown(h, "panel1"));
    EXPECT_EQ(h.effects(), (std::vector<std::string>{"click", "click", "click", "click"}));
}

TEST(Corridor, TheStairsShowTheCafeBeforeHidingTheCorridor) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("upStairsButton");
    h.advance(1.0);
    h.press("corridorButton");
    h.advance(1.0);
    // Watch the two panels switch: a quiet probe on each writes its activation lines.
    h.find("Hotel/panel2").add<test::Probe>();
    h.find("Hotel/panel3").add<test::Probe>();
    // Cleared after the probes are added, so that only lines written by the stairs are left to
    // compare.
    h->log().clear();
    h.press("panel3/dwnStairButton");
    h.advance(1.0);
    std::vector<std::string> switches;
    for (auto& t : h.logTexts())
        if (t.find("onActivate") != std::string::npos || t.find("onDeactivate") != std::string::npos)
            switches.push_back(t);
    // The end state would be the same in either order, so only the order of the log lines can tell
    // that panel2 comes on before panel3 goes off.
    EXPECT_EQ(switches, (std::vector<std::string>{"probe panel2 onActivate", "probe panel3 onDeactivate"}));
}

TEST(Pool, TheWayOutPlaysNoClickButStillClosesTheGrid) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("poolButton");
    h.advance(1.0);
    h.press("characterButton");
    // Counted after the grid was opened, so its own sound is already included. An equal count
    // after the press means that neither a click nor a grid sound was added.
    const auto before = h.effects().size();
    h.press("backButton");
    EXPECT_EQ(h.effects().size(), before);
    EXPECT_FALSE(restaurant::Instance()->gridOpen);
    EXPECT_EQ(lastState(h, "Hotel/panel8"), "ReceptionDown");
    h.advance(1.0);
    EXPECT_TRUE(shown(h, "panel1"));
    EXPECT_FALSE(shown(h, "panel8"));
}

class PianoKeys : public ::testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(PianoKeys, PlayTheirNoteAndLeaveTheGridAlone) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("poolButton");
    h.advance(1.0);
    // The grid is opened first so that the last check means something: a leave button would have
    // closed it, a piano key must not.
    h.press("characterButton");
    const auto [key, note] = GetParam();
    h.press("Button" + std::to_string(key));
    // Only the last effect is compared, since the walk to the pool and the grid have already
    // played theirs.
    EXPECT_EQ(h.effects().back(), note);
    EXPECT_TRUE(restaurant::Instance()->gridOpen);
}

// The four notes repeat along the eleven keys as (key - 1) % 4 + 1: key 5 gives 4 % 4 + 1 = 1,
// "piano1", and key 11 gives 10 % 4 + 1 = 3, "piano3".
INSTANTIATE_TEST_SUITE_P(Table, PianoKeys,
                         ::testing::Values(std::pair{1, "piano1"}, std::pair{2, "piano2"}, std::pair{3, "piano3"},
                                           std::pair{4, "piano4"}, std::pair{5, "piano1"}, std::pair{6, "piano2"},
                                           std::pair{7, "piano3"}, std::pair{8, "piano4"}, std::pair{9, "piano1"},
                                           std::pair{10, "piano2"}, std::pair{11, "piano3"}));

}  // namespace
