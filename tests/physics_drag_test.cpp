// Bodies carried by a finger: code moves each step reach the finger by velocity, so they push with momentum,
// hold still under a resting finger without sagging, and keep no speed of their own when let go.
#include <gtest/gtest.h>

#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// Reference pixels (origin top left, y down) of a world point.
Vec2 px(Vec2 world) { return {720 + world.x * 72, 360 - world.y * 72}; }

struct Lane {
    const char* carrier;
    const char* crate;
};
void PrintTo(const Lane& l, std::ostream* os) { *os << l.carrier; }

class Pushing : public ::testing::TestWithParam<Lane> {};

TEST_P(Pushing, ACarriedBoxGivesTheBoxItMeetsItsOwnSpeed) {
    Harness h("physics_drag", test::fixtureContent());
    h.advance(0.5);  // everything at rest on the floor
    SceneObject& carrier = h.find(GetParam().carrier);
    SceneObject& crate = h.find(GetParam().crate);
    const Vec2 start = carrier.worldPosition();
    const float crateStart = crate.worldPosition().x;

    // Ten units a second to the right, into the crate, then the finger stops and lifts.
    h.down(px(start));
    for (int i = 1; i <= 15; ++i) h.move(px(start + Vec2{i / 6.0f, 0}));
    const float stopped = carrier.worldPosition().x;
    EXPECT_NEAR(stopped, start.x + 2.5f, 0.2f);  // a dynamic carrier is held back a little by what it pushes
    const float speed = crate.get<Body>()->velocity().x;
    EXPECT_GT(speed, 7.0f);  // pushed along at about the finger's speed, not merely shoved out of the way
    h.up(px(carrier.worldPosition()));
    h.advance(0.3);
    // Momentum: the crate slides on by itself, well clear of the carrier that stopped.
    EXPECT_GT(crate.worldPosition().x, stopped + 1 + 1.5f);
    EXPECT_GT(crate.worldPosition().x, crateStart + 2.5f);
    EXPECT_NEAR(carrier.worldPosition().x, stopped, 0.05f);
    EXPECT_TRUE(h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Pushing,
                         ::testing::Values(Lane{"dynamicCarrier", "dynamicCrate"},
                                           Lane{"kinematicCarrier", "kinematicCrate"}),
                         [](const auto& info) { return std::string(info.param.carrier); });

TEST(Carrying, ADynamicBodyStaysUnderARestingFingerForAWholeSecond) {
    Harness h("physics_drag", test::fixtureContent());
    SceneObject& held = h.find("held");
    auto& follower = h.behaviour<test::FingerFollower>("held");
    const Vec2 start = held.worldPosition();
    h.down(px(start));
    const Vec2 finger = start + Vec2{-1, 0.5f};
    h.move(px(finger));
    ASSERT_EQ(held.get<Body>()->type(), BodyType::Dynamic);
    // A finger at rest on a touch screen still reports itself every frame; then it wanders slowly.
    for (int i = 0; i < 60; ++i) {
        const Vec2 at = i < 30 ? finger : finger + Vec2{(i - 30) * 0.01f, (i - 30) * -0.005f};
        h.move(px(at));
        ASSERT_NEAR(held.worldPosition().x, follower.finger.x, 1e-4f) << "frame " << i;
        ASSERT_NEAR(held.worldPosition().y, follower.finger.y, 1e-4f) << "frame " << i;
        ASSERT_LT(held.get<Body>()->velocity().length(), 1e-3f) << "frame " << i;
    }
    EXPECT_GE(PhysicsWorld::of(h.engine())->steps(), 50u);
    EXPECT_NEAR(follower.finger.x, finger.x + 0.29f, 1e-3f);
}

TEST(Carrying, ABodyLetGoStartsFromRestAndFallsStraightDown) {
    Harness h("physics_drag", test::fixtureContent());
    SceneObject& held = h.find("held");
    const Vec2 start = held.worldPosition();
    h.down(px(start));
    // A quick flick to the left, half a unit a frame, then the finger lifts where it stopped.
    for (int i = 1; i <= 8; ++i) h.move(px(start + Vec2{-0.5f * i, 0}));
    const Vec2 released = held.worldPosition();
    ASSERT_NEAR(released.x, start.x - 4, 1e-3f);
    const std::uint64_t steps = PhysicsWorld::of(h.engine())->steps();
    h.up(px(released));
    h.advance(0.5);
    const auto n = static_cast<double>(PhysicsWorld::of(h.engine())->steps() - steps);
    const double dt = PhysicsWorld::kStepSeconds;
    EXPECT_FLOAT_EQ(held.worldPosition().x, released.x);
    EXPECT_NEAR(released.y - held.worldPosition().y, 2 * 9.81 * dt * dt * n * (n + 1) / 2, 1e-3);
    EXPECT_FLOAT_EQ(held.get<Body>()->velocity().x, 0);
}

TEST(Carrying, ABodyMovedAsItsPlaceIsHiddenIsAtRestWhenBack) {
    Harness h("physics_drag", test::fixtureContent());
    SceneObject& box = h.find("boxInPlace");
    h.advance(0.5);  // at rest on the floor
    const Vec2 to = box.worldPosition() + Vec2{0.5f, 0.5f};
    box.setWorldPosition(to);  // a place switch hides it before the step that would carry it
    h.find("place").setActive(false);
    h.advance(0.2);
    h.find("place").setActive(true);
    EXPECT_LT(box.get<Body>()->velocity().length(), 1e-3f);
    h.frame();
    EXPECT_NEAR(box.worldPosition().x, to.x, 1e-4f);
    EXPECT_LT(box.get<Body>()->velocity().length(), 1.0f);  // one step of falling, not the carry's speed
}

}  // namespace
