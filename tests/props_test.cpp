// Feet, the jumper, the stage, wiggling props and pendulums on the real hotel scene.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "locations/room1.h"
#include "platform/animation/animation_player.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "play/pendulum_script.h"
#include "play/triggerfloor.h"
#include "support/harness.h"
#include "support/walk.h"

using namespace hotel;
using namespace hotel::test;

namespace {

// Takes a character from the open grid and lets go of it at a world point.
void dropAt(Harness& h, const std::string& character, Vec2 world) {
    // The characters are dragged out of the grid, so it is opened first and given 0.6 s before the
    // drag starts.
    h.press("characterButton");
    h.advance(0.6);
    h.dragTo(character, toReference(world), 0.3);
}

// Lets go two units above the top edge of the target's collider, over its middle, so the character
// falls onto it. If the target has no bounds, the assertion leaves only this helper, and the
// calling test goes on without a drop.
void dropOnto(Harness& h, const std::string& character, const std::string& target) {
    auto bounds = h.find(target).get<Collider>()->worldBounds();
    ASSERT_TRUE(bounds);
    dropAt(h, character, {bounds->centre().x, bounds->max.y + 2.0f});
}

// Frames until `done` holds, at most `seconds`; false when it never did.
template <class F>
bool until(Harness& h, double seconds, F done) {
    // Counts 60 frames to a second: 3.0 s gives at most 180 frames. The condition is tested before
    // each frame and once more after the last, so a state reached in the final frame still counts.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) return true;
        h.frame();
    }
    return done();
}

// The corridor's floor is bare from wall to wall.
void climbToCorridor(Harness& h) { walkTo(h, Place::Corridor, 1.1); }
constexpr Vec2 kOpenFloor{-3.5f, 0.0f};

// room1::isMic is a global that outlives a Harness. It is reset before and after each test, so a
// character on a stage in one test cannot decide the outcome of another.
class Props : public testing::Test {
protected:
    void SetUp() override { room1::isMic = false; }
    void TearDown() override { room1::isMic = false; }
};

TEST_F(Props, FeetOnAFloorHoldTheCharacterStillAndItsColliderReturnsASecondLater) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    climbToCorridor(h);
    dropAt(h, "boy1", kOpenFloor);
    Body& body = *h.find("boy1").get<Body>();
    // A landing is recognised by the body being frozen completely.
    ASSERT_TRUE(until(h, 3.0, [&] { return body.constraints() == Freeze::All; }));
    auto& box = *h.find("boy1").get<BoxCollider>();
    box.setEnabled(false);  // as a bed leaves it
    const Vec2 at = h.find("boy1").worldPosition();
    // The landing was seen at most a frame ago, so at 0.9 s the collider must still be off, and at
    // 1.05 s, just past the second, it must be on again.
    h.advance(0.9);
    EXPECT_FALSE(box.enabled());
    h.advance(0.15);
    EXPECT_TRUE(box.enabled());
    // With the collider off for most of that time, the unchanged height shows that the frozen body
    // did not sink through the floor.
    EXPECT_NEAR(h.find("boy1").worldPosition().y, at.y, 1e-3);
}

// Leaving the corridor within the second after a landing must not leave the guest's box collider off.
TEST_F(Props, LeavingThePlaceAtOnceAfterALandingStillGivesTheColliderBack) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    climbToCorridor(h);
    dropAt(h, "boy1", kOpenFloor);
    h.press("dwnStairButton");  // while the guest falls: the corridor goes within the second after it lands
    Body& body = *h.find("boy1").get<Body>();
    ASSERT_TRUE(until(h, 0.9, [&] { return body.constraints() == Freeze::All; }));
    auto& box = *h.find("boy1").get<BoxCollider>();
    box.setEnabled(false);  // as a bed leaves it
    h.advance(2.0);
    // If the corridor were still open, the case would not be tested at all, so this is asserted
    // before the collider is looked at.
    ASSERT_FALSE(h.find("Hotel/panel3").activeSelf());
    EXPECT_TRUE(box.enabled());
}

TEST_F(Props, FeetNamedOtherwiseIgnoreFloorsButNotTheStage) {
    {
        // The renamed shoes are tried in two separate scenes, so the fall through the corridor
        // does not affect the drop onto the stage.
        Harness h("RestaurantScene");
        h.advance(kHotelLoading);
        // Only the object's name changes; its collider stays as it was. The floor therefore goes
        // by the name, and the stage does not.
        h.find("girl1/stand/shoes").setName("feet");
        climbToCorridor(h);
        dropAt(h, "girl1", kOpenFloor);
        h.advance(2.0);
        EXPECT_NE(h.find("girl1").get<Body>()->constraints(), Freeze::All);
    }

    Harness room("RestaurantScene");

    room.advance(kHotelLoading);
    room.find("girl1/stand/shoes").setName("feet");
    climbToCorridor(room);
    room.press("door1Button");
    room.press("room1");
    room.advance(1.1);
    dropOnto(room, "girl1", "panel4/dropLayer/stage");
    // Being caught by a stage shows as the character becoming a child of it.
    EXPECT_TRUE(until(room, 3.0, [&] { return room.find("girl1").parent() == &room.find("panel4/dropLayer/stage"); }));
    EXPECT_TRUE(room1::isMic);
}

TEST_F(Props, TheJumperCarriesWhoeverLandsOnIt) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    climbToCorridor(h);
    auto& jumper = h.find("jumperImage");
    // The animation waits for a landing, so it must be off before the drop and on after it.
    EXPECT_FALSE(jumper.get<AnimationPlayer>()->enabled());
    dropOnto(h, "man2", "jumperImage");
    ASSERT_TRUE(until(h, 3.0, [&] { return h.find("man2").parent() == &jumper; }));
    EXPECT_TRUE(jumper.get<AnimationPlayer>()->enabled());
    // The limits start the wrong way round, so the first frame sets both of them.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 60; ++i) {
        h.frame();
        low = std::min(low, h.find("man2").worldPosition().y);
        high = std::max(high, h.find("man2").worldPosition().y);
    }
    EXPECT_GT(high - low, 0.4f) << "it bounces with the jumper";
}

TEST_F(Props, ACharacterOnTheStageSingsThroughTheRoomMicrophoneOnce) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    climbToCorridor(h);
    h.press("door3Button");
    h.press("room3");
    h.advance(1.1);
    auto& stage = h.find("panel6/dropLayer/stage");
    dropOnto(h, "woman2", "panel6/dropLayer/stage");
    ASSERT_TRUE(until(h, 3.0, [&] { return h.find("woman2").parent() == &stage; }));
    EXPECT_TRUE(room1::isMic);
    // The scale is read only after a second, because the character has not settled at the moment
    // it gets its new parent.
    h.advance(1.0);  // settled on the stage
    EXPECT_NEAR(h.find("woman2").worldScale().x, Triggerfloor::kStageScale, 1e-4);
    // Counts the sounds whose name begins with mic; rfind from position 0 matches only at the
    // start of the name.
    const auto voices = [&] {
        int n = 0;
        for (auto& c : h.effects()) n += c.rfind("mic", 0) == 0;
        return n;
    };
    h.press("mic");
    EXPECT_EQ(voices(), 1);
    h.press("mic");
    // The second press must not add a voice, so the count stays at 1.
    EXPECT_EQ(voices(), 1);
}

TEST_F(Props, AReleasedItemIsLetThroughByTheFeetItTouchedAndNoOthers) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    climbToCorridor(h);
    dropAt(h, "boy1", kOpenFloor);
    h.advance(2.0);
    // The ball is made in the corridor's own drop layer, next to the guest that has already landed
    // there.
    SceneObject& ball = h->create("ball", &h.find("panel3/dropLayer"));
    ball.setLayer(6);
    ball.add<Body>();
    auto& ballCollider = ball.add<BoxCollider>();
    ballCollider.setSize({0.3f, 0.3f});
    ball.setWorldPosition(h.find("boy1/stand/shoes").worldPosition());  // it appears right on the feet
    auto& mine = *h.find("boy1/stand/shoes").get<Collider>();
    // These shoes are never touched by the ball, so their pair must stay unaffected.
    auto& theirs = *h.find("girl2/stand/shoes").get<Collider>();
    auto& physics = *PhysicsWorld::of(h.engine());
    ASSERT_TRUE(until(h, 2.0, [&] { return physics.ignoring(ballCollider, mine); }));
    EXPECT_FALSE(physics.ignoring(ballCollider, theirs));
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Props, TheFishWigglesForTwoSecondsThenHoldsItsPose) {
    Harness h("RestaurantScene");
    auto& player = *h.find("fishBowl").get<AnimationPlayer>();
    // The two checks lie on either side of the two seconds: 1.9 s and 2.05 s.
    h.advance(1.9);
    EXPECT_TRUE(player.enabled());
    h.advance(0.15);
    EXPECT_FALSE(player.enabled());
    const Vec2 pose = h.find("fishBowl/fish").localPosition();
    h.advance(1.0);
    EXPECT_EQ(h.find("fishBowl/fish").localPosition().x, pose.x);
}

TEST_F(Props, TheCuckooCallsForTwoSecondsWhenTheCorridorFirstOpens) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    // Three seconds is longer than the whole call, so a clock running since the scene was loaded
    // would already have stopped the cuckoo.
    h.advance(3.0);
    SceneObject& cuckoo = h.find("panel3/dropLayer/cuckoo");
    EXPECT_TRUE(cuckoo.get<AnimationPlayer>()->enabled()) << "nothing starts in a place not yet shown";
    climbToCorridor(h);  // the corridor has been shown for about 0.1 s when this returns
    // About 0.1 s plus 1.75 s makes 1.85 s, still within the two seconds; 0.3 s more makes 2.15 s
    // and is past them.
    h.advance(1.75);
    EXPECT_TRUE(cuckoo.get<AnimationPlayer>()->enabled());
    h.advance(0.3);
    EXPECT_FALSE(cuckoo.get<AnimationPlayer>()->enabled());
    EXPECT_NEAR(cuckoo.localPosition().y, 130.0f / kPixelsPerUnit, 0.05f) << "back inside the clock";
}

TEST_F(Props, TheCuckooStopsCallingAlsoWhenTheCorridorIsLeftAtOnce) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    climbToCorridor(h);
    h.press("dwnStairButton");
    // Three seconds pass with the corridor hidden, so the call has to end although its place is no
    // longer shown.
    h.advance(3.0);
    ASSERT_FALSE(h.find("Hotel/panel3").activeSelf());
    EXPECT_FALSE(h.find("panel3/dropLayer/cuckoo").get<AnimationPlayer>()->enabled()) << "it would call for ever";
}

TEST_F(Props, APendulumSwingsAtItsSpeedAndTurnsOnlyAfterPassingATurningPoint) {
    Harness h("RestaurantScene");
    auto& lamp = h.find("hangingLamp");
    auto& pendulum = *lamp.get<PendulumScript>();
    pendulum.moveSpeed = 90;
    const Body& body = *lamp.get<Body>();
    // The sine of half the angle, which is the z part of a rotation quaternion; leftangle and
    // rightangle are compared on that scale. A turn of 20 degrees gives sin 10°, about 0.174, not
    // 20.
    auto z = [&] { return std::sin(lamp.worldRotation() * std::numbers::pi / 360.0); };
    h.frame();
    const float start = lamp.worldRotation();
    h.advance(0.1);
    // At 90 degrees a second, 0.1 s gives 9 degrees; the tolerance is a little more than one
    // frame's 1.5 degrees.
    EXPECT_NEAR(lamp.worldRotation() - start, 9.0f, 2.0f) << "90 degrees a second";

    int turns = 0;
    bool rising = body.angularVelocity() > 0;
    for (int i = 0; i < 240; ++i) {
        const double before = z();
        h.frame();
        const bool nowRising = body.angularVelocity() > 0;
        // The direction may change only in a frame that began beyond the turning point. In every
        // other frame the start must still lie within the limit on the side it moves to.
        if (nowRising != rising) {
            ++turns;
            if (rising) EXPECT_GT(before, pendulum.rightangle) << "frame " << i;
            else EXPECT_LT(before, pendulum.leftangle) << "frame " << i;
        } else if (rising) {
            EXPECT_LE(before, pendulum.rightangle) << "frame " << i;
        } else {
            EXPECT_GE(before, pendulum.leftangle) << "frame " << i;
        }
        // A turn flips the sign and leaves the speed alone; the lamp does not slow down near its
        // turning points.
        EXPECT_NEAR(std::abs(body.angularVelocity()), 90.0f, 1e-3f);
        rising = nowRising;
    }
    EXPECT_GE(turns, 3) << "it swings back and forth";
    // The lamp turns only after passing the limit, so it may overshoot 20 degrees by up to two
    // frames of 1.5 degrees.
    EXPECT_LT(std::abs(lamp.worldRotation()), 20.0f + 3.0f);
}

}  // namespace
