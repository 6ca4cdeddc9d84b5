// Animation players: values at chosen times, restarts, step tracks, enabling and disabling, scene errors.
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/animation/animation_player.h"
#include "platform/scene_io/state_dump.h"
#include "platform/ui/image.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Plays the door's states and compares the resulting transform, colour and sprite with values
// worked out from the keys. The references point into the engine owned by h, so h has to be
// declared first and its scene has to stay loaded. Tables of cases give absolute times and the
// loops advance by the difference, so their rows must be in rising order. The last test uses no
// fixture: it writes a broken scene for each case and reads the errors its loading returns.
class AnimationTest : public ::testing::Test {
protected:
    Harness h{"anim_door", fixtureContent()};
    SceneObject& door = h.find("door");
    SceneObject& light = h.find("light");
    AnimationPlayer& player = *door.get<AnimationPlayer>();
    Image& image = *door.get<Image>();
};

TEST_F(AnimationTest, ValuesAtChosenTimes) {
    // Movement, rotation, scale and alpha run linearly over one second: at 0.25 s the x position
    // is 2 * 0.25 = 0.5, the rotation 90 * 0.25 = 22.5, and the y scale 1 + 2 * 0.25 = 1.5. The
    // colour does not blend but jumps from red to green at 0.5 s. From 1.0 s on the player has
    // stopped and the last pose stays.
    struct Case {
        double at;
        Vec2 position;
        float rotation;
        Vec2 scale;
        Color color;
        bool playing;
    } cases[] = {
        {0.0, {0, 0}, 0, {1, 1}, {1, 0, 0, 1}, true},
        {0.25, {0.5f, 1}, 22.5f, {1.25f, 1.5f}, {1, 0, 0, 0.75f}, true},
        {0.5, {1, 2}, 45, {1.5f, 2}, {0, 1, 0, 0.5f}, true},
        {1.0, {2, 4}, 90, {2, 3}, {0, 1, 0, 0}, false},
        {1.5, {2, 4}, 90, {2, 3}, {0, 1, 0, 0}, false},
    };
    player.play("move");
    double now = 0;
    for (auto& k : cases) {
        h.advance(k.at - now);
        now = k.at;
        const std::string at = "at " + std::to_string(k.at) + " s";
        EXPECT_NEAR(door.localPosition().x, k.position.x, 1e-3) << at;
        EXPECT_NEAR(door.localPosition().y, k.position.y, 1e-3) << at;
        EXPECT_NEAR(door.localRotation(), k.rotation, 1e-2) << at;
        EXPECT_NEAR(door.localScale().x, k.scale.x, 1e-3) << at;
        EXPECT_NEAR(door.localScale().y, k.scale.y, 1e-3) << at;
        EXPECT_NEAR(image.color().r, k.color.r, 1e-3) << at;
        EXPECT_NEAR(image.color().g, k.color.g, 1e-3) << at;
        EXPECT_NEAR(image.color().a, k.color.a, 1e-3) << at;
        EXPECT_EQ(player.isPlaying(), k.playing) << at;
    }
}

TEST_F(AnimationTest, LoopingStateWrapsAndStepTracksHoldTheirKey) {
    player.play("spin");
    h.advance(0.5);
    EXPECT_NEAR(door.localRotation(), 45, 1e-2);
    h.advance(1.0);
    EXPECT_NEAR(door.localRotation(), 90, 1e-2) << "held from the last key to the length of the state";
    h.advance(1.0);
    EXPECT_NEAR(door.localRotation(), 45, 1e-2) << "2.5 s into a loop of 2 s";
    EXPECT_TRUE(player.isPlaying());

    // Playing another state replaces the looping one at once; spin would never have ended by
    // itself.
    player.play("hop");
    EXPECT_EQ(door.localPosition(), (Vec2{1, 0})) << "before its first key a track holds that key";
    // A linear track would already be on its way to 2 at 0.75 s. A step track keeps the exact
    // value of its key until the next one, so these checks need no tolerance.
    h.advance(0.75);
    EXPECT_EQ(door.localPosition(), (Vec2{1, 0}));
    h.advance(0.25);
    EXPECT_EQ(door.localPosition(), (Vec2{2, 0}));
}

TEST_F(AnimationTest, PlayingAgainMidwayStartsOver) {
    player.play("move");
    h.advance(0.5);
    // Makes sure the state really is midway, or the restart below would prove nothing.
    ASSERT_NEAR(door.localPosition().x, 1, 1e-3);
    player.play("move");
    // No frame has run since the call, so play itself must apply the pose at time zero.
    EXPECT_NEAR(door.localPosition().x, 0, 1e-3) << "the first pose shows at once";
    EXPECT_NEAR(player.stateTime(), 0, 1e-6);
    h.advance(0.25);
    EXPECT_NEAR(door.localPosition().x, 0.5, 1e-3);
    EXPECT_EQ(player.lastState(), "move");
}

TEST_F(AnimationTest, StepTracksSwitchTheChildAndItsSprite) {
    player.play("blink");
    auto& lightImage = *light.get<Image>();
    // The times come in pairs around each switch: 0.45 and 0.5, then 0.95 and 1.0. A switch that
    // came a little early or late would show. The final key clears the sprite, which reads as an
    // empty id.
    struct Case {
        double at;
        bool active;
        const char* sprite;
    } cases[] = {{0.0, false, "anim_off"}, {0.45, false, "anim_off"}, {0.5, true, "anim_on"},
                 {0.95, true, "anim_on"},  {1.0, false, ""},          {2.0, false, ""}};
    double now = 0;
    for (auto& k : cases) {
        h.advance(k.at - now);
        now = k.at;
        EXPECT_EQ(light.activeSelf(), k.active) << "at " << k.at;
        EXPECT_EQ(lightImage.sprite().id, k.sprite) << "at " << k.at;
    }
}

TEST_F(AnimationTest, EnablingStartsTheDefaultStateAndDisablingFreezes) {
    EXPECT_EQ(player.lastState(), "idle") << "the default state starts with the scene";
    player.play("move");
    h.advance(0.5);
    // The half second that follows would carry the door from x = 1 to x = 2 if the player were
    // still running.
    player.setEnabled(false);
    h.advance(0.5);
    EXPECT_NEAR(door.localPosition().x, 1, 1e-3) << "a disabled player holds its pose";
    EXPECT_EQ(player.lastState(), "move");
    // Enabling does not resume the frozen state. It starts the default one, whose pose puts the
    // door back at the origin.
    player.setEnabled(true);
    EXPECT_EQ(player.lastState(), "idle");
    EXPECT_EQ(door.localPosition(), (Vec2{0, 0}));

    // Hiding and showing the object re-enables the player in the tree as well.
    player.play("move");
    h.advance(0.5);
    door.setActive(false);
    door.setActive(true);
    EXPECT_EQ(player.lastState(), "idle");

    const auto dump = stateDump(h.engine());
    // Without this flag, a dump that lacked the door would skip the checks in the loop and pass.
    bool found = false;
    for (auto& o : dump["objects"])
        if (o["name"] == "door") {
            found = true;
            EXPECT_EQ(o["animation"]["lastState"], "idle");
            EXPECT_EQ(o["animation"]["enabled"], true);
        }
    EXPECT_TRUE(found);
}

TEST_F(AnimationTest, UnknownStateIsLoggedAndChangesNothing) {
    player.play("move");
    h.advance(0.5);
    // The running state must go on as if the call had not been made; the one trace is a single
    // logged error naming the object and the state.
    player.play("gridOpen");
    EXPECT_EQ(player.lastState(), "move");
    EXPECT_TRUE(player.isPlaying());
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("door: AnimationPlayer has no state 'gridOpen'"), std::string::npos);
}

TEST_F(AnimationTest, CopiesAnimateTheirOwnChildren) {
    // The copy's tracks have to find the light below the copy. If they still pointed at the
    // original's child, the two expectations at the end would be the other way round.
    SceneObject& twin = h->copy(door, nullptr);
    twin.get<AnimationPlayer>()->play("blink");
    h.advance(0.5);
    EXPECT_TRUE(twin.findChild("light")->activeSelf());
    EXPECT_FALSE(light.activeSelf());
}

TEST(AnimationScene, BadStatesAreLoadErrors) {
    // Each row holds the value of the player's "states" key as raw JSON, and a part of the message
    // it must cause.
    struct Case {
        const char* states;
        const char* message;
    } cases[] = {
        {R"({"a": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}})", "expected one of position"},
        {R"({"a": {"tracks": [{"property": "active", "interpolation": "linear", "keys": [[0, true]]}]}})",
         "active tracks only step"},
        {R"({"a": {"tracks": [{"property": "rotation", "keys": [[1, 0], [0.5, 1]]}]}})", "never go back"},
        {R"({"a": {"tracks": [{"property": "rotation", "keys": []}]}})", "at least one"},
        {R"({"a": {"tracks": [{"property": "position", "keys": [[0, 1]]}]}})", "expected a position [x, y]"},
        {R"({"a": {"tracks": [{"property": "alpha", "keys": [[0, 2]]}]}})", "alpha from 0 to 1"},
        {R"({"a": {"tracks": [{"target": "nobody", "property": "rotation", "keys": [[0, 0]]}]}})",
         "no object at path './nobody'"},
        {R"({"a": {"tracks": [{"target": "bare", "property": "alpha", "keys": [[0, 0]]}]}})", "has no Image"},
        {R"({"a": {"tracks": [{"property": "sprite", "keys": [[0, "nothing_here"]]}]}})", "no picture 'nothing_here'"},
        {R"({"a": {"default": true, "tracks": []}, "b": {"default": true, "tracks": []}})", "only one state"},
        {R"({"a": {"loop": 1, "tracks": []}})", "expected true or false"},
        {R"({"a": {"speed": 2, "tracks": []}})", "unknown key 'speed'"},
        {R"(["a"])", "expected states by name"},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // Left empty, so that no picture can be found for the sprite case.
    std::filesystem::create_directories(dir / "art");
    for (auto& k : cases) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the engine reads it. The object has an Image for the valid parts of the
        // tracks, while its child "bare" has none and serves the alpha case.
        std::ofstream(dir / "scenes/bad.json")
            << R"({"objects": [{"name": "o", "components": [{"type": "Image"}, {"type": "AnimationPlayer", "states": )"
            << k.states << R"(}], "children": [{"name": "bare"}]}]})";
        SetupOptions o;
        o.echoLog = false;
        o.contentDir = dir;
        // A fresh engine for each case, so no earlier scene or error can affect the result.
        auto engine = makeEngine(EngineKind::Headless, o);
        const auto errors = engine->loadSceneNow("bad");
        ASSERT_FALSE(errors.empty()) << k.states;
        // The player is the second component of the first object, hence index 1 in the path.
        // Checking the path as well as the message proves that the error points to the place to
        // correct.
        EXPECT_NE(errors[0].find("/objects/0/components/1/states"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(k.message), std::string::npos) << k.states << "\n" << errors[0];
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hotel::test
