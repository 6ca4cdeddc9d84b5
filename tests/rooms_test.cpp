// The corridor and the guest rooms, reached by walking there through the controls.
#include <gtest/gtest.h>

#include "locations/room1.h"
#include "platform/animation/animation_player.h"
#include "platform/particles/particle_effect.h"
#include "platform/ui/image.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"
#include "support/walk.h"

using namespace hotel;
using namespace hotel::test;

namespace {

// About 0.0196: the faint alpha a switched-off lamp or a shut door keeps, so its picture is still
// there, just barely visible. The tests compare against it with a tolerance of 1e-6.
constexpr float kOff = 5.0f / 255.0f;

// The path must name an object that carries an Image, since the component pointer is used without
// a check.
float alpha(Harness& h, const std::string& path) { return h.find(path).get<Image>()->color().a; }
bool shown(Harness& h, const char* panel) { return h.find(std::string("Hotel/") + panel).activeSelf(); }

// From the reception up the stairs, through the cafe, into the corridor.
void walkToCorridor(Harness& h) {
    // An ASSERT in a helper leaves only the helper: if the corridor is not reached, the failure is
    // recorded but the calling test carries on.
    walkTo(h, Place::Corridor);
    ASSERT_TRUE(shown(h, "panel3"));
}

// Takes rooms 1 to 3. The door has to be pressed first, because the room's entry can only be found
// while its door is open. The closing second lets the change of panel happen, so callers start
// inside the room.
void walkIntoRoom(Harness& h, int room) {
    walkToCorridor(h);
    h.press("door" + std::to_string(room) + "Button");
    h.press("room" + std::to_string(room));
    h.advance(1.0);
}

class Fresh : public ::testing::Test {
protected:
    // The flag is static and outlives each Harness, so a value left by one test would otherwise
    // reach the next one in the same process.
    void SetUp() override { room1::isMic = false; }  // class-wide: starts false when the program starts
};

using CorridorControls = Fresh;

TEST_F(CorridorControls, LampsDimAndLightWithTheSwitchSoundEachOnItsOwn) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "off");  // the rules' own sounds only: no cuckoo in the corridor
    h.advance(kHotelLoading);
    walkToCorridor(h);
    // Counted after the walk, so the comparison below sees only the sounds made by the two lamp
    // presses.
    const auto before = h.effects().size();
    for (const char* lamp : {"lamplightImage", "lamplightImage1", "lamplightImage2", "lamplightImage3"})
        EXPECT_FLOAT_EQ(alpha(h, lamp), 1.0f) << lamp;
    h.press("lamplightImage1");
    EXPECT_NEAR(alpha(h, "lamplightImage1"), kOff, 1e-6);
    EXPECT_FLOAT_EQ(alpha(h, "lamplightImage"), 1.0f);
    EXPECT_TRUE(h.find("lamplightImage1").activeSelf());  // dimmed, never hidden
    h.press("lamplightImage1");
    EXPECT_FLOAT_EQ(alpha(h, "lamplightImage1"), 1.0f);
    // One copy supplies both iterators, which must come from the same container.
    const auto fx = h.effects();
    EXPECT_EQ(std::vector<std::string>(fx.begin() + static_cast<std::ptrdiff_t>(before), fx.end()),
              (std::vector<std::string>{"lamp_switch", "lamp_switch"}));
    EXPECT_FALSE(restaurant::Instance()->gridOpen);
}

TEST_F(CorridorControls, ADoorOpensWithItsEntryAndClosesAgain) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToCorridor(h);
    EXPECT_NEAR(alpha(h, "door2"), kOff, 1e-6);
    // A shut door shows in two ways: its picture is at kOff and the lookup of its entry gives
    // null. Opening reverses both.
    EXPECT_EQ(h.tryFind("room2", true), nullptr);
    h.press("door2Button");
    EXPECT_FLOAT_EQ(alpha(h, "door2"), 1.0f);
    EXPECT_NE(h.tryFind("room2", true), nullptr);
    EXPECT_EQ(h.effects().back(), "door_open");
    h.tapAt({720, 260});  // the top of the open door: its entry covers the middle
    EXPECT_NEAR(alpha(h, "door2"), kOff, 1e-6);
    EXPECT_EQ(h.tryFind("room2", true), nullptr);
    EXPECT_EQ(h.effects().back(), "door_close");
}

// The parameter is the room number, used both to build control names and to pick the panel.
class RoomEntries : public Fresh, public ::testing::WithParamInterface<int> {};

TEST_P(RoomEntries, LeadIntoTheirRoomOneSecondLater) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    const int room = GetParam();
    const char* panels[] = {"panel4", "panel5", "panel6"};
    walkToCorridor(h);
    h.press("door" + std::to_string(room) + "Button");
    h.press("room" + std::to_string(room));
    EXPECT_EQ(h.effects().back(), "click");
    // Stops one sixtieth of a second short, so the single frame that follows must be the one that
    // swaps the panels. This pins the delay from both sides.
    h.advance(59.0 / 60);
    EXPECT_TRUE(shown(h, "panel3"));
    h.frame();
    EXPECT_FALSE(shown(h, "panel3"));
    // Rooms count from 1 and the array from 0: room 2 reads panels[1], which is "panel5".
    EXPECT_TRUE(shown(h, panels[room - 1]));

    h.press("roombtn");
    h.advance(1.0);
    EXPECT_TRUE(shown(h, "panel3"));
    for (const char* p : panels) EXPECT_FALSE(shown(h, p)) << p;
}

// Each value needs an entry in the panels array above; a 4 here would read past its end.
INSTANTIATE_TEST_SUITE_P(Table, RoomEntries, ::testing::Values(1, 2, 3));

TEST_F(CorridorControls, LampsAndDoorsStayAsLeftAfterAVisitToARoom) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkIntoRoom(h, 1);
    h.press("roombtn");
    h.advance(1.0);
    // walkIntoRoom opened door 1 on the way in, and nothing has pressed it since.
    EXPECT_FLOAT_EQ(alpha(h, "door1"), 1.0f);
    EXPECT_NE(h.tryFind("room1", true), nullptr);
}

using Room = Fresh;

TEST_F(Room, TheStageMicrophoneSpeaksOnceAfterAStageLandingAndMic1Always) {
    Harness h("RestaurantScene", std::nullopt, 5);
    h.advance(kHotelLoading);
    walkIntoRoom(h, 2);
    // Counts effects whose name begins with "mic" over the whole run, so the expected numbers add
    // up: 0 after the silent stage microphone, 2 after two presses of mic1, 3 once the flag lets
    // the stage one speak, and still 3 after that.
    const auto voices = [&] {
        int n = 0;
        for (auto& c : h.effects()) n += c.rfind("mic", 0) == 0;
        return n;
    };
    h.press("mic");
    EXPECT_EQ(voices(), 0);
    h.press("mic1");
    h.press("mic1");
    EXPECT_EQ(voices(), 2);
    // Setting the flag directly spares the test from dragging a character onto a stage. The next
    // press of "mic" uses it up.
    room1::isMic = true;  // a character reached a stage (set by its foot trigger)
    h.press("mic");
    EXPECT_EQ(voices(), 3);
    EXPECT_FALSE(room1::isMic);
    h.press("mic");
    EXPECT_EQ(voices(), 3);
}

TEST_F(Room, CabinDoorsPlayTheirStatesInOrderWithTheirSounds) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkIntoRoom(h, 1);
    // Reads the last state the door's player was given, so each press is checked by state name.
    // The names are not symmetrical: the left door goes from "doorOpen" to "doorleftClose", the
    // right from "doorRight" to "doorRightClose".
    auto state = [&](const char* door) { return h.find(std::string("panel4/dropLayer/") + door).get<AnimationPlayer>()->lastState(); };
    h.press("panel4/dropLayer/doorleft");
    EXPECT_EQ(state("doorleft"), "doorOpen");
    h.press("panel4/dropLayer/doorRight");
    EXPECT_EQ(state("doorRight"), "doorRight");
    h.press("panel4/dropLayer/doorleft");
    EXPECT_EQ(state("doorleft"), "doorleftClose");
    h.press("panel4/dropLayer/doorRight");
    EXPECT_EQ(state("doorRight"), "doorRightClose");
    const auto fx = h.effects();
    // Only the last four sounds are compared, which skips those of the walk. Both doors open
    // before either closes, hence two opens and then two closes.
    EXPECT_EQ(std::vector<std::string>(fx.end() - 4, fx.end()),
              (std::vector<std::string>{"cabin_open", "cabin_open", "cabin_close", "cabin_close"}));
}

TEST_F(Room, TheLockerAndTheSpotlightsToggle) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkIntoRoom(h, 3);
    // The open and closed locker doors are separate objects, and a press swaps which one is
    // active. The references are kept across the presses.
    SceneObject& open = h.find("panel6/dropLayer/doorlocker/lockerdoorOpen");
    SceneObject& closed = h.find("panel6/dropLayer/doorlocker/lockerdoorClose");
    EXPECT_FALSE(open.activeSelf());
    h.press("panel6/dropLayer/doorlocker");
    EXPECT_TRUE(open.activeSelf());
    EXPECT_FALSE(closed.activeSelf());
    EXPECT_EQ(h.effects().back(), "locker_open");
    h.press("panel6/dropLayer/doorlocker");
    EXPECT_FALSE(open.activeSelf());
    EXPECT_EQ(h.effects().back(), "locker_close");

    // The spotlights start dim, unlike the corridor lamps, and pressing one must leave its
    // neighbour at kOff.
    EXPECT_NEAR(alpha(h, "panel6/dropLayer/spotlight (2)"), kOff, 1e-6);
    h.press("panel6/dropLayer/spotlight (2)");
    EXPECT_FLOAT_EQ(alpha(h, "panel6/dropLayer/spotlight (2)"), 1.0f);
    EXPECT_NEAR(alpha(h, "panel6/dropLayer/spotlight"), kOff, 1e-6);
    EXPECT_EQ(h.effects().back(), "lamp_switch");
}

TEST_F(Room, TapAndShowerStartAndStopTheirWaterWithTheShowerSoundEachTime) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkIntoRoom(h, 1);
    for (const char* control : {"panel4/dropLayer/tapButton", "panel4/dropLayer/showerButton"}) {
        // The water is the first child of the control itself, so that child has to stay first in
        // the scene.
        auto* water = h.find(control).child(0).get<ParticleEffect>();
        ASSERT_NE(water, nullptr);
        EXPECT_FALSE(water->isPlaying());
        h.press(control);
        EXPECT_TRUE(water->isPlaying());
        EXPECT_EQ(h.effects().back(), "shower");
        h.press(control);
        EXPECT_FALSE(water->isPlaying());
        EXPECT_EQ(h.effects().back(), "shower");
    }
}

TEST_F(Room, DrumsBeat) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkIntoRoom(h, 2);
    h.press("panel5/dropLayer/drum");
    h.press("panel5/dropLayer/drum1");
    const auto fx = h.effects();
    EXPECT_EQ(std::vector<std::string>(fx.end() - 2, fx.end()), (std::vector<std::string>{"drum", "drum"}));
}

}  // namespace
