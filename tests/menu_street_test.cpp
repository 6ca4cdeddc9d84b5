// The main menu and the street, driven through their real scenes like a child would.
#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "platform/services/app_services.h"
#include "scene_flow/main_scene.h"
#include "scene_flow/outdoor.h"
#include "support/harness.h"

using namespace hotel;
using hotel::test::Harness;
using hotel::test::kHotelLoading;

namespace {

// The menu's controls show once its loading bar is full, about a second after the start.
constexpr double kMenuLoading = 1.1;

// The cast is to a reference, so a harness with any other kind of services ends the test with
// std::bad_cast instead of handing back a null to read through.
RecordingAppServices& app(Harness& h) { return dynamic_cast<RecordingAppServices&>(h->app()); }

// Back is pressed without first waiting kMenuLoading, so the dialog does not depend on the menu's
// controls being on show. The second press must neither close it nor leave the scene.
TEST(Menu, BackKeyShowsTheQuitDialogAndAgainChangesNothing) {
    Harness h("main");
    SceneObject& dialog = h.find("QuitGame");
    EXPECT_FALSE(dialog.activeSelf());
    h.back();
    EXPECT_TRUE(dialog.activeSelf());
    h.back();
    EXPECT_TRUE(dialog.activeSelf());
    EXPECT_EQ(h->scene()->name(), "main");
}

TEST(Menu, NoHidesTheDialogAndYesQuitsBothWithoutSound) {
    Harness h("main");
    h.back();
    h.press("noButton");
    EXPECT_FALSE(h.find("QuitGame").activeSelf());
    // Checked between the two answers, so the request seen at the end can only come from the yes
    // button.
    EXPECT_FALSE(app(h).quitRequested());
    h.back();
    h.press("yesButton");
    EXPECT_TRUE(app(h).quitRequested());
    EXPECT_TRUE(h.effects().empty());
}

TEST(Menu, PlayClicksThenLoadsTheStreet) {
    Harness h("main");
    h.advance(kMenuLoading);
    const auto at = h.screenOf("playButton");
    // The press and the release are pushed by hand, one frame each, so the test knows exactly
    // which frame holds the click and can look at the scene right after it.
    h->input().push({InputKind::PointerDown, at});
    h.frame();
    h->input().push({InputKind::PointerUp, at});
    h.frame();  // the load happens at the end of the frame of the click
    EXPECT_EQ(h.effects(), (std::vector<std::string>{"click"}));
    EXPECT_EQ(h->scene()->name(), "outdoorScene");
    EXPECT_EQ(h->scenesLoaded(), (std::vector<std::string>{"main", "outdoorScene"}));
}

TEST(Menu, StoreLinksOpenTheirPagesOverHttps) {
    Harness h("main");
    h.advance(kMenuLoading);
    h.press("rateUsButton");
    h.press("moreGameButton");
    // The list is compared whole: one page for each press, in the order of the presses, with no
    // gate to answer on the way.
    EXPECT_EQ(app(h).urls(), (std::vector<std::string>{
                                 "https://play.google.com/store/apps/details?id=com.plumvale.kettlebrook",
                                 "https://play.google.com/store/apps/developer?id=Plumvale+Games"}));
    EXPECT_TRUE(h.effects().empty());
}

TEST(Menu, StartUpAsksForTheReferenceResolutionFullScreen) {
    Harness h("main");
    h.frame();
    // This has to stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_FALSE(app(h).resolutions().empty());
    EXPECT_EQ(app(h).resolutions().front(), (ResolutionRequest{1440, 720, true}));
}

TEST(Street, BackKeyLoadsTheMenuAtOnceWhateverTheStreetShows) {
    Harness h("outdoorScene");
    // An open door and a lit lamp are the state that must not hold the back key up.
    h.press("closedoor");
    h.press("lampButton");
    h.back();
    EXPECT_EQ(h->scene()->name(), "main");
}

TEST(Street, TheDoorOpensAndClosesWithItsSounds) {
    Harness h("outdoorScene");
    SceneObject& open = h.find("opendoor");
    SceneObject& closed = h.find("closedoor");
    SceneObject& enter = h.find("enter");
    EXPECT_TRUE(closed.activeSelf());
    EXPECT_FALSE(open.activeSelf());
    EXPECT_FALSE(enter.activeSelf());

    h.press("closedoor");
    EXPECT_TRUE(open.activeSelf());
    EXPECT_FALSE(closed.activeSelf());
    // The way in follows the open door: shown with it, hidden again once it shuts.
    EXPECT_TRUE(enter.activeSelf());
    h.press("opendoor");
    EXPECT_FALSE(open.activeSelf());
    EXPECT_TRUE(closed.activeSelf());
    EXPECT_FALSE(enter.activeSelf());
    EXPECT_EQ(h.effects(), (std::vector<std::string>{"door_open", "door_close"}));
}

// Lamps 3 and 4 light two children each, lamps 1 and 2 one; a second press puts them out.
struct LampCase {
    const char* button;
    const char* lamp;
    // How many children of the lamp are active after one press.
    int lights;
};

class StreetLamps : public ::testing::TestWithParam<LampCase> {};

TEST_P(StreetLamps, SwitchTheirLightsWithTheSwitchSound) {
    Harness h("outdoorScene");
    const auto& c = GetParam();
    SceneObject& lamp = h.find(c.lamp);
    auto lit = [&] {
        int n = 0;
        // Each active child adds one, so for lamplight3 the three counts in this test run 0, 2, 0.
        for (std::size_t i = 0; i < lamp.childCount(); ++i) n += lamp.child(i).activeSelf();
        return n;
    };
    EXPECT_EQ(lit(), 0);
    h.press(c.button);
    EXPECT_EQ(lit(), c.lights);
    h.press(c.button);
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(h.effects(), (std::vector<std::string>{"lamp_switch", "lamp_switch"}));
}

// Each row runs as a test of its own with a fresh street. The buttons' numbers lag one behind the
// lamps': "lampButton (2)" works lamplight3.
INSTANTIATE_TEST_SUITE_P(Table, StreetLamps,
                         ::testing::Values(LampCase{"lampButton", "lamplight1", 1},
                                           LampCase{"lampButton (1)", "lamplight2", 1},
                                           LampCase{"lampButton (2)", "lamplight3", 2},
                                           LampCase{"lampButton (3)", "lamplight4", 2}));

TEST(Street, TheWayInClicksAndLoadsTheHotelAndComingBackStartsFresh) {
    Harness h("outdoorScene");
    // The lamp is lit and the door opened before leaving, so that finding them dark and shut on
    // the way back shows a fresh scene.
    h.press("lampButton (2)");
    h.press("closedoor");
    h.press("enterButton");
    EXPECT_EQ(h->scene()->name(), "RestaurantScene");
    EXPECT_EQ(h.effects().back(), "click");

    // The hotel's loading card takes every touch until it hides, so a press on the way out before
    // that would reach nothing.
    h.advance(kHotelLoading);
    h.press("outdoorButton");
    EXPECT_EQ(h->scene()->name(), "outdoorScene");
    EXPECT_FALSE(h.find("lamplight3").child(0).activeSelf());
    EXPECT_TRUE(h.find("closedoor").activeSelf());
    h.press("lampButton (2)");  // the flag starts false again: the first press lights it
    EXPECT_TRUE(h.find("lamplight3").child(1).activeSelf());
}

TEST(Street, APressWithNoSelectedControlDoesNothing) {
    Harness h("outdoorScene");
    // The handler is called directly, without a press to select a control first. It must come back
    // without a sound or an error.
    h.find("StreetController").get<outdoor>()->onfuncbtn();
    EXPECT_TRUE(h.effects().empty());
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
