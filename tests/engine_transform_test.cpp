// Re-parenting keeps world pose; activation follows the tree.
#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// Placed on parents that are roots, so these local values are also the world ones.
struct Pose {
    Vec2 pos;
    float rot;
    Vec2 scale;
};

struct ReparentCase {
    const char* name;
    Pose from, to;
};

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, KeepsWorldPositionRotationAndScale) {
    Harness h("engine_lifecycle", test::fixtureContent());
    const auto& c = GetParam();
    auto place = [](SceneObject& o, const Pose& p) {
        o.setLocalPosition(p.pos);
        o.setLocalRotation(p.rot);
        o.setLocalScale(p.scale);
    };
    SceneObject& oldParent = h->create("oldParent");
    SceneObject& newParent = h->create("newParent");
    place(oldParent, c.from);
    place(newParent, c.to);
    SceneObject& child = h->create("child", &oldParent);
    child.setLocalPosition({1.5f, -0.5f});
    child.setLocalRotation(20);
    child.setLocalScale({0.5f, 0.5f});

    // World values are read before the move and must come out the same after it, which forces new
    // local ones. In the "scaled" case the child stands at (3, -1) with scale 1; under a parent at
    // (1, 0) with scale 0.5 its local position becomes (4, -2) and its local scale 2.
    const Vec2 wp = child.worldPosition();
    const float wr = child.worldRotation();
    const Vec2 ws = child.worldScale();
    child.setParent(&newParent);

    EXPECT_EQ(child.parent(), &newParent);
    EXPECT_NEAR(child.worldPosition().x, wp.x, 1e-4);
    EXPECT_NEAR(child.worldPosition().y, wp.y, 1e-4);
    // Angles may differ by whole turns: in "rotatedAndScaled" the child's 50 degrees become a
    // local -150 or 210 under a parent at 200. Taking the difference into one turn makes both
    // count as equal.
    EXPECT_NEAR(normaliseDegrees(child.worldRotation() - wr), 0, 1e-3);
    EXPECT_NEAR(child.worldScale().x, ws.x, 1e-4);
    EXPECT_NEAR(child.worldScale().y, ws.y, 1e-4);

    child.setParent(nullptr);  // to a root: the local values become the world ones
    EXPECT_NEAR(child.localPosition().x, wp.x, 1e-4);
    EXPECT_NEAR(child.localScale().y, ws.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Reparent,
    ::testing::Values(ReparentCase{"plain", {{0, 0}, 0, {1, 1}}, {{0, 0}, 0, {1, 1}}},
                      ReparentCase{"moved", {{3, 2}, 0, {1, 1}}, {{-4, 1}, 0, {1, 1}}},
                      ReparentCase{"rotated", {{1, 1}, 90, {1, 1}}, {{-2, 0}, -45, {1, 1}}},
                      ReparentCase{"scaled", {{0, 0}, 0, {2, 2}}, {{1, 0}, 0, {0.5f, 0.5f}}},
                      ReparentCase{"rotatedAndScaled", {{2, -1}, 30, {1.5f, 1.5f}}, {{-3, 2}, 200, {0.25f, 0.25f}}},
                      ReparentCase{"intoUnevenScale", {{0, 0}, 0, {1, 1}}, {{1, 1}, 0, {2, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hierarchy, LastSiblingAndCyclesAreSafe) {
    Harness h("engine_lifecycle", test::fixtureContent());
    SceneObject& p = h->create("p");
    SceneObject& x = h->create("x", &p);
    SceneObject& y = h->create("y", &p);
    // Moving x to the end shifts y down to index 0.
    x.setLastSibling();
    EXPECT_EQ(&p.child(1), &x);
    EXPECT_EQ(y.siblingIndex(), 0);
    // p is x's parent, so the call leaves p as it was, a root, and throws nothing; child(5) does
    // throw, since p has two children.
    p.setParent(&x);  // would make a cycle: refused
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_THROW(p.child(5), std::out_of_range);
}

TEST(Activation, FollowsTheTreeAndCallsActivateAndDeactivate) {
    Harness h("engine_lifecycle", test::fixtureContent());
    SceneObject& sleeping = h.find("sleeping");
    SceneObject& c = h.find("sleeping/c");
    // c itself is switched on; its parent is off, and that alone keeps it inactive in the tree and
    // its behaviour not live.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInTree());
    EXPECT_FALSE(c.get<test::Probe>()->live());
    h.frame();  // a and b start here

    // The check below compares the whole log, so the lines a and b wrote in the frame above have
    // to go first.
    h.engine().log().clear();
    sleeping.setActive(true);
    EXPECT_TRUE(c.activeInTree());
    h.frame();
    EXPECT_EQ(h.logTexts(), (std::vector<std::string>{"probe c onActivate", "probe c onStart", "probe c onFrame"}));

    h.engine().log().clear();
    sleeping.setActive(false);
    sleeping.setActive(false);  // no change, no call
    c.setActive(false);         // already inactive in the tree: no second call
    EXPECT_EQ(h.logTexts(), (std::vector<std::string>{"probe c onDeactivate"}));
    const int framesBefore = c.get<test::Probe>()->frames;
    h.frame();
    EXPECT_EQ(c.get<test::Probe>()->frames, framesBefore);
}

}  // namespace
