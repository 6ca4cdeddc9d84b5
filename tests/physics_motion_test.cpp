// Physics motion: gravity and its scale, frozen axes, the fixed step, code moves in both directions, bodies
// that ride on other bodies, and collider sizes that follow the world scale.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/services/log.h"
#include "support/contact_probe.h"
#include "support/harness.h"
#include "support/physics_of.h"

using namespace hotel;
using hotel::test::Harness;
using hotel::test::world;

namespace {

TEST(Gravity, PullsAt981AndAScaleOfTwoFallsTwiceAsFast) {
    Harness h("physics_motion", test::fixtureContent());
    h.advance(0.5);  // 25 steps
    ASSERT_EQ(world(h).steps(), 25u);
    const float one = 4 - h.find("one").worldPosition().y;
    const float two = 4 - h.find("two").worldPosition().y;
    const double h2 = PhysicsWorld::kStepSeconds * PhysicsWorld::kStepSeconds;
    EXPECT_NEAR(one, 9.81 * h2 * 25 * 26 / 2, 1e-3);  // the step's own integration of g
    EXPECT_NEAR(two / one, 2.0, 1e-3);
}

TEST(Constraints, HoldFrozenAxesAndRotation) {
    Harness h("physics_motion", test::fixtureContent());
    h.advance(0.5);
    const Vec2 pinnedY = h.find("pinnedY").worldPosition();
    EXPECT_FLOAT_EQ(pinnedY.y, 4);
    EXPECT_NEAR(pinnedY.x, 1.0f, 0.02f);  // still moves along its free axis
    const Vec2 pinnedX = h.find("pinnedX").worldPosition();
    EXPECT_FLOAT_EQ(pinnedX.x, 3);
    EXPECT_LT(pinnedX.y, 3.0f);
    EXPECT_FLOAT_EQ(h.find("noTurn").worldRotation(), 0);

    // Frozen by code, all at once, as a character that takes a bed is.
    SceneObject& one = h.find("one");
    one.get<Body>()->setConstraints(Freeze::All);
    const Vec2 held = one.worldPosition();
    h.advance(0.5);
    EXPECT_EQ(one.worldPosition(), held);
    EXPECT_TRUE(one.get<Body>()->frozenRotation());
    one.get<Body>()->setConstraints(Freeze::Rotation);
    h.advance(0.2);
    EXPECT_LT(one.worldPosition().y, held.y);
}

TEST(FixedStep, FiftyStepsASecondAndAtMostFiveAFrame) {
    Harness h("physics_motion", test::fixtureContent());
    h.advance(1);
    EXPECT_EQ(world(h).steps(), 50u);
    h->step(1.0);  // a long stall: capped, and the rest is dropped
    EXPECT_EQ(world(h).steps(), 55u);
    h.frame();
    EXPECT_LE(world(h).steps(), 56u);
}

TEST(CodeMoves, AKinematicBodyMovedByCodePushesADynamicOne) {
    Harness h("physics_kinematic", test::fixtureContent());
    SceneObject& pusher = h.find("pusher");
    for (int i = 0; i < 100; ++i) {
        pusher.setWorldPosition(pusher.worldPosition() + Vec2{0.05f, 0});
        h.frame();
    }
    const float crate = h.find("crate").worldPosition().x;
    EXPECT_GT(crate, 1.5f);
    EXPECT_GT(crate, pusher.worldPosition().x + 0.8f);  // ahead of the pusher, not overlapped by it
    EXPECT_FLOAT_EQ(pusher.worldPosition().y, -3);
    EXPECT_TRUE(h.engine().log().contains("contact crate begin pusher"));
}

struct NewParent {
    const char* parent;
    Vec2 moveAfterOneSecond;
};

class Reparenting : public ::testing::TestWithParam<NewParent> {};

TEST_P(Reparenting, KeepsTheWorldPoseAndThenFollowsTheParent) {
    Harness h("physics_reparent", test::fixtureContent());
    h.frame();
    SceneObject& floater = h.find("floater");
    const Vec2 pos = floater.worldPosition();
    const float rot = floater.worldRotation();
    floater.setParent(&h.find(GetParam().parent));
    EXPECT_NEAR(floater.worldPosition().x, pos.x, 1e-4f);
    EXPECT_NEAR(floater.worldPosition().y, pos.y, 1e-4f);
    EXPECT_NEAR(floater.worldRotation(), rot, 1e-3f);
    h.frame();  // the body is not moved by the re-parenting itself
    EXPECT_NEAR(floater.worldPosition().x, pos.x + GetParam().moveAfterOneSecond.x / 60, 0.04f);
    h.advance(1);
    const Vec2 moved = floater.worldPosition() - pos;
    EXPECT_NEAR(moved.x, GetParam().moveAfterOneSecond.x, 0.05f);
    EXPECT_NEAR(moved.y, GetParam().moveAfterOneSecond.y, 0.05f);
    EXPECT_NEAR(floater.worldRotation(), rot, 1e-3f);
    // Its collider kept its world size under the scaled parent.
    const ColliderShape shape = floater.get<Collider>()->worldShape();
    EXPECT_NEAR((shape.points[1] - shape.points[0]).length(), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, Reparenting,
                         ::testing::Values(NewParent{"carrier", {0, 0}}, NewParent{"seat", {2, 0}}),
                         [](const auto& info) { return std::string(info.param.parent); });

TEST(ChildBodies, FollowTheirParentBodySoThatTheyCanBeTouched) {
    Harness h("physics_reparent", test::fixtureContent());
    const Vec2 start = h.find("passenger").worldPosition();
    h.advance(2);
    EXPECT_NEAR(h.find("passenger").worldPosition().x - start.x, 4.0f, 0.05f);
    EXPECT_NEAR(h.find("ride").worldPosition().x, -2.0f, 0.05f);
    // The gate is a trigger on a weightless body: it reports the passenger only if its body went along.
    EXPECT_TRUE(h.engine().log().contains("contact gate trigger passenger"));
    EXPECT_TRUE(h.engine().log().contains("contact passenger trigger gate"));
}

// A rider neither pushes its carrier nor is pushed by it. Box2D updates a pair only while one side is
// awake, and a rider only follows its carrier: it must wake when it is carried into something asleep. A
// welded hand is moved by the simulation itself, and must still be the touched object, not its carrier.
class CarriedHand : public ::testing::TestWithParam<bool> {};

TEST_P(CarriedHand, CarriedIntoASleepingBodyTouchesIt) {
    Harness h("physics_rider", test::fixtureContent());
    SceneObject& carrier = h.find("carrier");
    h.find("hand").get<Body>()->setWelded(GetParam());
    const Vec2 start = carrier.worldPosition();
    h.advance(2);  // the box settles and sleeps, and so do the carrier and its hand
    auto& hand = h.behaviour<test::ContactProbe>("hand");
    ASSERT_EQ(hand.begins, 0);
    ASSERT_EQ(h.behaviour<test::ContactProbe>("carrier").begins, 0);
    ASSERT_EQ(carrier.worldPosition(), start);
    carrier.get<Body>()->setVelocity({2, 0});  // the simulation carries it, and the hand goes along
    for (int i = 0; i < 180 && hand.begins == 0; ++i) h.frame();
    EXPECT_EQ(hand.begins, 1);
    EXPECT_TRUE(h.engine().log().contains("contact hand begin box"));
    EXPECT_TRUE(h.engine().log().contains("contact box begin hand"));
    EXPECT_FALSE(h.engine().log().contains("contact box begin carrier"));  // the hand came first, alone
    EXPECT_NEAR(h.find("hand").worldPosition().x - carrier.worldPosition().x, 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, CarriedHand, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "welded" : "riding"); });

// A welded hand weighs nothing, and goes where a pose of its carrier's figure puts it: turned round behind
// its carrier, which sleeps, it meets the box asleep there, and the box is told of the hand.
TEST(WeldedBodies, FollowAPoseOfTheirCarrierAndWeighNothing) {
    Harness h("physics_weld", test::fixtureContent());
    SceneObject& carrier = h.find("carrier");
    h.advance(2);
    EXPECT_NEAR(carrier.get<Body>()->mass(), 1.2f * 0.4f, 1e-4f);
    auto& hand = h.behaviour<test::ContactProbe>("hand");
    ASSERT_EQ(hand.begins, 0);
    const Vec2 start = carrier.worldPosition();
    h.find("arm").setLocalRotation(180);
    h.frame();
    h.frame();
    EXPECT_EQ(hand.begins, 1);
    EXPECT_TRUE(h.engine().log().contains("contact box begin hand"));
    EXPECT_FALSE(h.engine().log().contains("contact box begin carrier"));
    EXPECT_EQ(carrier.worldPosition(), start) << "a pose moves no body";
    // Switched off, the hand leaves the simulation as a body of its own would, and comes back with it.
    Body& welded = *h.find("hand").get<Body>();
    welded.setEnabled(false);
    h.frame();
    EXPECT_EQ(hand.ends, 1);
    EXPECT_TRUE(h.engine().log().contains("contact box end hand"));
    welded.setEnabled(true);
    h.frame();
    EXPECT_EQ(hand.begins, 2);
    h.find("arm").setLocalRotation(0);
    h.advance(0.1);
    EXPECT_EQ(hand.ends, 2);
}

// Freed, the hand is a body of its own again: it keeps its place on the carrier as a rider and weighs what
// its collider weighs; welded again, it is part of the carrier once more. Its touches end and begin anew.
TEST(WeldedBodies, CanBeFreedAndWeldedAgain) {
    Harness h("physics_weld", test::fixtureContent());
    SceneObject& carrier = h.find("carrier");
    Body& hand = *h.find("hand").get<Body>();
    h.find("arm").setLocalRotation(180);
    h.advance(0.2);
    auto& probe = h.behaviour<test::ContactProbe>("hand");
    ASSERT_EQ(probe.begins, 1);
    hand.setWelded(false);
    hand.setType(BodyType::Kinematic);
    h.advance(0.2);
    EXPECT_EQ(probe.ends, 1);
    EXPECT_EQ(probe.begins, 2) << "a kinematic rider still meets the box";
    EXPECT_NEAR(hand.mass(), 0.0f, 1e-6f) << "kinematic";
    carrier.get<Body>()->setVelocity({0, 1});
    h.advance(0.5);
    EXPECT_NEAR(h.find("hand").worldPosition().y, carrier.worldPosition().y, 1e-4f);
    EXPECT_EQ(probe.ends, 2) << "carried up off the box";
    hand.setWelded(true);
    carrier.get<Body>()->setVelocity({0, -1});
    h.advance(0.5);
    EXPECT_NEAR(h.find("hand").worldPosition().y, carrier.worldPosition().y, 1e-4f);
    EXPECT_EQ(probe.begins, 3);
    EXPECT_NEAR(carrier.get<Body>()->mass(), 1.2f * 0.4f, 1e-4f);
}

struct Resting {
    const char* name;
    float centreY;
};

class ScaledColliders : public ::testing::TestWithParam<Resting> {};

TEST_P(ScaledColliders, FollowTheWorldScale) {
    Harness h("physics_scale", test::fixtureContent());
    h.advance(2);
    EXPECT_NEAR(h.find(GetParam().name).worldPosition().y, GetParam().centreY, 0.03f);
}

// The floor's top is at -3.5: a 1-unit box at scale 2, a circle of radius 0.5 at scale (1, 3), and a body
// that stands on a triangle 1.25 units below it on a child.
INSTANTIATE_TEST_SUITE_P(Table, ScaledColliders,
                         ::testing::Values(Resting{"big", -2.5f}, Resting{"tall", -2.0f}, Resting{"frame", -2.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaledColliders, ChangeWithTheObjectAndMoveWithItsParent) {
    Harness h("physics_scale", test::fixtureContent());
    h.frame();
    SceneObject& big = h.find("big");
    EXPECT_NEAR(big.get<Body>()->mass(), 4.0f, 1e-4f);
    EXPECT_NEAR(h.find("tall").get<Body>()->mass(), kPi * 1.5f * 1.5f, 1e-3f);
    h.advance(2);
    big.setLocalScale({1, 1});
    h.advance(1);
    EXPECT_NEAR(big.worldPosition().y, -3.0f, 0.03f);
    EXPECT_NEAR(big.get<Body>()->mass(), 1.0f, 1e-4f);

    // A collider moved under another body belongs to that body from then on.
    h.find("foot").setParent(&h.find("tall"));
    h.advance(1);
    EXPECT_LT(h.find("frame").worldPosition().y, -5.0f);  // left with no area, it still falls
    EXPECT_FLOAT_EQ(h.find("frame").get<Body>()->mass(), 1);
    EXPECT_EQ(h.find("foot").get<Collider>()->attachedBody(), h.find("tall").get<Body>());
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
