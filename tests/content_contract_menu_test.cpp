// What the menu and street controllers rely on in their scenes: names, wiring and the starting look.
#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "platform/core/json_slot_access.h"
#include "platform/core/registry.h"
#include <nlohmann/json.hpp>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/harness.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// Checks that the scenes hold the controls and starting states their controllers expect. A Control
// row names a scene, an object in it and the class its click must reach; WiredControls loads that
// scene and inspects the button's handlers. The remaining tests look at the hidden quit dialog,
// the closed and dark street, and the SoundManager in three scenes. Nothing is pressed and no
// frame is advanced, so they describe the scenes as loaded.
struct Control {
    const char* scene;
    const char* name;
    const char* controllerClass;
    const char* toast = nullptr;  // the store controls also say what they open
};

// The table has no name generator, so its tests are numbered, and this text is what tells a reader
// which control failed.
void PrintTo(const Control& c, std::ostream* os) { *os << c.scene << "/" << c.name; }

// Holds no harness of its own, because the scene to load differs from case to case.
class WiredControls : public ::testing::TestWithParam<Control> {};

TEST_P(WiredControls, CallTheirControllersHandler) {
    const auto& c = GetParam();
    Harness h(c.scene);
    SceneObject& o = h.find(c.name);
    EXPECT_EQ(o.name(), c.name);
    auto* button = o.get<Button>();
    ASSERT_NE(button, nullptr) << c.name;
    // A row without a toast must have one handler and a row with one must have two, the
    // controller's first and the toast's second. The size is asserted because both are read by
    // index.
    ASSERT_EQ(button->onClick.size(), c.toast ? 2u : 1u);
    EXPECT_EQ(button->onClick[0].className, c.controllerClass);
    EXPECT_EQ(button->onClick[0].methodName, "onfuncbtn");
    EXPECT_TRUE(button->onClick[0].target);
    if (c.toast) {
        EXPECT_EQ(button->onClick[1].className, "ToastMessage");
        EXPECT_EQ(button->onClick[1].methodName, "ShowToastMessage");
        EXPECT_EQ(button->onClick[1].text, c.toast);
        EXPECT_TRUE(button->onClick[1].target);
    }
    EXPECT_NE(o.get<Image>(), nullptr);  // something to see and to press
}

INSTANTIATE_TEST_SUITE_P(
    Table, WiredControls,
    ::testing::Values(Control{"main", "playButton", "MainScene"},
                      Control{"main", "rateUsButton", "MainScene", "Opening the store page to rate the hotel"},
                      Control{"main", "moreGameButton", "MainScene", "Opening the store page with more games"},
                      Control{"main", "yesButton", "MainScene"}, Control{"main", "noButton", "MainScene"}, Control{"outdoorScene", "opendoor", "outdoor"},
                      Control{"outdoorScene", "closedoor", "outdoor"}, Control{"outdoorScene", "enterButton", "outdoor"},
                      Control{"outdoorScene", "lampButton", "outdoor"},
                      Control{"outdoorScene", "lampButton (1)", "outdoor"},
                      Control{"outdoorScene", "lampButton (2)", "outdoor"},
                      Control{"outdoorScene", "lampButton (3)", "outdoor"},
                      // The grown-up gate's keys and close control in both scenes that have ways out of play,
                      // and the parents' corner.
                      Control{"main", "gateKey0", "GrownUpGate"}, Control{"main", "gateKey9", "GrownUpGate"},
                      Control{"main", "gateClose", "GrownUpGate"}, Control{"main", "parentsButton", "ParentsCorner"},
                      Control{"main", "parentsClose", "ParentsCorner"},
                      Control{"RestaurantScene", "gateKey5", "GrownUpGate"},
                      Control{"RestaurantScene", "gateClose", "GrownUpGate"}));

TEST(MenuContent, TheDialogIsHiddenAndHoldsItsTwoControls) {
    Harness h("main");
    SceneObject& dialog = h.find("QuitGame");
    EXPECT_FALSE(dialog.activeSelf());
    // Both controls must sit under the dialog, so that hiding it hides them with it.
    EXPECT_TRUE(dialog.isAncestorOf(h.find("yesButton")));
    EXPECT_TRUE(dialog.isAncestorOf(h.find("noButton")));
}

TEST(StreetContent, StartsClosedAndDarkWithTheLightsWhereTheControllerLooks) {
    Harness h("outdoorScene");
    EXPECT_TRUE(h.find("closedoor").activeSelf());
    EXPECT_FALSE(h.find("opendoor").activeSelf());
    EXPECT_FALSE(h.find("enter").activeSelf());
    // Each pair gives a lamp and how many of its first children are lights: for "lamplight3"
    // children 0 and 1 must both start off.
    const std::pair<const char*, std::size_t> lamps[] = {
        {"lamplight1", 1}, {"lamplight2", 1}, {"lamplight3", 2}, {"lamplight4", 2}};
    for (auto [name, lights] : lamps) {
        SceneObject& lamp = h.find(name);
        ASSERT_GE(lamp.childCount(), lights) << name;
        for (std::size_t i = 0; i < lights; ++i) EXPECT_FALSE(lamp.child(i).activeSelf()) << name << " " << i;
    }
}

TEST(SoundManagerContent, EverySceneCarriesOneWithEveryClipAndSevenVoices) {
    for (const char* scene : {"main", "outdoorScene", "RestaurantScene"}) {
        // A new harness for each turn of the loop, so Instance() is asked while only this scene is
        // loaded.
        Harness h(scene);
        auto sm = SoundManager::Instance();
        ASSERT_TRUE(sm) << scene;
        // Walks the fields the class has registered, so a clip field added there later is checked
        // without a change here.
        for (auto& f : sm->componentClass().fields) {
            auto v = fieldValue(f, *sm);
            // Records the failure and carries on, so one run lists all the unset fields.
            if (v.is_null()) ADD_FAILURE() << scene << ": SoundManager." << f.name << " is unset";
        }
        EXPECT_EQ(sm->mic.size(), 7u);
        EXPECT_NE(sm->object().get<AudioSource>(), nullptr);
    }
}

}  // namespace
