// Physics in scene files and around them: refused values, the state dump, the debug outlines, and
// colliders as pointer and script targets.
#include <unistd.h>

#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_io/scene_loader.h"
#include "platform/scene_io/state_dump.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// One refused scene file: the component text is pasted whole into an object's component list, and
// the expected text follows the file path and object pointer in the error.
struct BadValue {
    const char* name;
    const char* component;  // one component entry
    const char* expected;   // "pointer: message" fragment after /objects/0
};

// The process id in the folder name keeps test processes that run at the same time out of each
// other's files. Cases within one process reuse the path in turn, so each creates the folder and
// removes it again.
class RefusedPhysics : public ::testing::TestWithParam<BadValue> {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-physics-" + std::to_string(::getpid()));
    // An ofstream does not create missing folders; without this the bad file would silently not be
    // written.
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(RefusedPhysics, AreLoadErrorsWithTheirPointer) {
    const auto& c = GetParam();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader reads it.
    std::ofstream(dir / "bad.json") << "{\"objects\": [{\"name\": \"a\", \"components\": [" << c.component << "]}]}";
    AssetCatalog assets({test::fixtureContent() / "art"}, {test::fixtureContent() / "sounds"});
    LoadResult r = SceneLoader(assets, dir).load("bad", nullptr);
    // One bad value refuses the whole scene, not just the component that holds it.
    EXPECT_EQ(r.scene, nullptr);
    const std::string want = (dir / "bad.json").string() + ":/objects/0" + c.expected;
    bool found = false;
    // The match is anchored at the start but open at the end, so an expected text may stop early,
    // as bodyTypeNumber does. Further errors beside the wanted one are allowed.
    for (auto& e : r.errors) found |= e.find(want) == 0;
    EXPECT_TRUE(found) << "wanted " << want << "\ngot " << ::testing::PrintToString(r.errors);
}

// The concave case turns left at (2, 0), with cross product 2 * 0.5 - 0 * -1 = 1, but right at (1,
// 0.5), with -1 * 1.5 - 0.5 * 1 = -2. The mixed signs make it concave.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedPhysics,
    ::testing::Values(
        BadValue{"bodyType", R"({"type": "Body", "bodyType": "floaty"})",
                 "/components/0/bodyType: a body type is \"dynamic\", \"kinematic\" or \"static\", got \"floaty\""},
        BadValue{"bodyTypeNumber", R"({"type": "Body", "bodyType": 2})", "/components/0/bodyType: a body type is"},
        BadValue{"negativeSize", R"({"type": "BoxCollider", "size": [1, -2]})",
                 "/components/0/size/1: a size cannot be negative, got -2"},
        BadValue{"negativeRadius", R"({"type": "CircleCollider", "radius": -0.5})",
                 "/components/0/radius: cannot be negative"},
        BadValue{"negativeDensity", R"({"type": "BoxCollider", "density": -1})",
                 "/components/0/density: cannot be negative"},
        BadValue{"twoCorners", R"({"type": "PolygonCollider", "points": [[0, 0], [1, 0]]})",
                 "/components/0/points: a polygon has 3 to 8 corners, got 2"},
        BadValue{"concave", R"({"type": "PolygonCollider", "points": [[0, 0], [2, 0], [1, 0.5], [2, 2], [0, 2]]})",
                 "/components/0/points: the corners do not go round a convex polygon"},
        BadValue{"badCorner", R"({"type": "PolygonCollider", "points": [[0, 0], [1, 0], "up"]})",
                 "/components/0/points/2: expected [x, y]"},
        BadValue{"triggerText", R"({"type": "BoxCollider", "trigger": "yes"})",
                 "/components/0/trigger: expected true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not use the fixture class of the same name, so it makes and removes its own
// folder. The layer belongs to the object, so its pointer has no component part; 32 is the first
// value past the range.
TEST(RefusedPhysics, ALayerOutOfRangeIsALoadError) {
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-physics-layer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bad.json") << R"({"objects": [{"name": "a", "layer": 32, "components": [{"type": "Body"}]}]})";
    AssetCatalog assets({test::fixtureContent() / "art"}, {test::fixtureContent() / "sounds"});
    LoadResult r = SceneLoader(assets, dir).load("bad", nullptr);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], (dir / "bad.json").string() + ":/objects/0/layer: a layer is a whole number from 0 to 31");
    std::filesystem::remove_all(dir);
}

TEST(PhysicsDump, ShowsBodiesAndColliders) {
    Harness h("physics_trigger", test::fixtureContent());
    // Set by code after loading, so the dump has to report the live body and not what the scene
    // file said.
    h.find("ball").get<Body>()->setType(BodyType::Kinematic);
    h.find("ball").get<Body>()->setGravityScale(2);
    h.find("ball").get<Body>()->setConstraints(Freeze::Rotation);
    h.frame();
    const nlohmann::json dump = stateDump(h.engine());
    std::map<std::string, nlohmann::json> byPath;
    for (auto& o : dump["objects"]) byPath[o["path"]] = o;
    // The whole object is compared, so a key added to the body's dump must be added here too.
    EXPECT_EQ(byPath["ball"]["body"],
              (nlohmann::json{{"type", "kinematic"}, {"gravityScale", 2.0}, {"frozenRotation", true}, {"simulated", true}}));
    EXPECT_EQ(byPath["ball/ballShape"]["colliders"],
              (nlohmann::json::array({{{"kind", "circle"}, {"enabled", true}, {"trigger", false}}})));
    EXPECT_EQ(byPath["zone"]["colliders"][0]["trigger"], true);
    // A collider without a body of its own leaves the key out, rather than writing an empty one.
    EXPECT_FALSE(byPath["zone"].contains("body"));
    h.find("ball").setActive(false);
    // This goes by position, not path: the ball must stay the third object in the dump.
    EXPECT_EQ(stateDump(h.engine())["objects"][2]["body"]["simulated"], false);
}

TEST(DebugView, ListsEveryLiveColliderInWorldUnits) {
    Harness h("physics_trigger", test::fixtureContent());
    h.advance(0.1);
    // No frame runs after this, so the outlines must leave out a disabled collider at once.
    h.find("floor").get<Collider>()->setEnabled(false);
    const auto outlines = PhysicsWorld::of(h.engine())->colliderOutlines();
    ASSERT_EQ(outlines.size(), 2u);
    const ColliderOutline& zone = outlines[0];
    EXPECT_EQ(zone.path, "zone");
    EXPECT_EQ(zone.shape, ColliderOutline::Shape::Polygon);
    EXPECT_TRUE(zone.trigger);
    EXPECT_FALSE(zone.body.has_value());
    ASSERT_EQ(zone.points.size(), 4u);
    // Corners start at the lower left, and index 2 is the opposite one: a box 4 wide and 1 high
    // centred on (0, -1) spans (-2, -1.5) to (2, -0.5).
    EXPECT_FLOAT_EQ(zone.points[0].x, -2);
    EXPECT_FLOAT_EQ(zone.points[0].y, -1.5f);
    EXPECT_FLOAT_EQ(zone.points[2].x, 2);
    EXPECT_FLOAT_EQ(zone.points[2].y, -0.5f);
    const ColliderOutline& ball = outlines[1];
    EXPECT_EQ(ball.path, "ball/ballShape");
    EXPECT_EQ(ball.shape, ColliderOutline::Shape::Circle);
    EXPECT_FLOAT_EQ(ball.radius, 0.4f);
    // The collider sits on a child, yet reports its parent's body. An empty optional would compare
    // unequal, so this also checks that there is one.
    EXPECT_EQ(ball.body, BodyType::Dynamic);
    EXPECT_TRUE(ball.simulated);
}

TEST(PointerEvents, ReachObjectsThatOnlyHaveACollider) {
    Harness h("physics_kinematic", test::fixtureContent());
    const Vec2 at = h.screenOf("handle");  // a script target by name: the centre of its collider
    // The view's centre is pixel (720, 360) at 72 pixels a unit, with y down, so world (-7, 3)
    // lands on (216, 144).
    EXPECT_NEAR(at.x, (-7 + 10) * 72.0f, 0.5f);
    EXPECT_NEAR(at.y, (5 - 3) * 72.0f, 0.5f);
    h.dragTo("handle", {720, 360});
    auto& d = h.behaviour<test::Dragger>("handle");
    EXPECT_EQ(d.begins, 1);
    EXPECT_EQ(d.ends, 1);
    h.find("handle").get<Collider>()->setEnabled(false);
    h.dragTo("handle", {720, 360});
    // The count runs on from the first drag, so staying at 1 means the second began nothing.
    EXPECT_EQ(d.begins, 1);  // a disabled collider takes no pointer
}

}  // namespace
