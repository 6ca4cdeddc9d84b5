// Shapes and sizes out of a sane range for a 20 x 10 unit scene: refused at their field when loaded (the
// run and `validate` alike), and the three that once made Box2D assert stepped without an abort when code
// sets them.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/core/scene_bounds.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_io/scene_loader.h"
#include "support/harness.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

namespace fs = std::filesystem;

// Feeds the scene loader objects whose numbers, shapes or template growth are too large, and
// expects no scene and an error at the exact JSON pointer. The table's cases share a fixture that
// writes small templates, from which a few lines can grow into thousands of objects. Two further
// tests cover growth by count and by text length. The remaining one bypasses the loader, sets
// extreme shapes on live colliders and checks that the physics world leaves them out while it
// keeps stepping.
struct OutOfRange {
    const char* name;
    std::string objects;   // the scene's "objects" list
    // Compared from the start of an error line, directly after the file name and a colon, so it
    // must begin with the pointer; the end of the message may be left off.
    const char* expected;  // "pointer: message" fragment
};

void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.name; }

// Joins n copies into the inside of a JSON list, with a comma before each but the first:
// copies("x", 3) gives "x, x, x", and 0 gives nothing.
std::string copies(const std::string& entry, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + entry;
    return out;
}

const char* kBody = R"({"type": "Body"})";

class RefusedShapes : public ::testing::TestWithParam<OutOfRange> {
protected:
    fs::path dir = fs::temp_directory_path() / ("hotel-shapes-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "templates");
        // A fan-out of templates: 40 x 40 x 40 hands from a few lines.
        std::ofstream(dir / "templates" / "hand.json") << R"({"name": "hand"})";
        std::ofstream(dir / "templates" / "arm.json")
            << R"({"name": "arm", "children": [)" << copies(R"({"include": "hand"})", 40) << "]}";
        // A body comes to 1 + 40 x (1 + 40) = 1641 objects. In templateFanOut the crowd and six
        // bodies make 9847; the seventh would pass 10000, which is why the error is expected at
        // children/6.
        std::ofstream(dir / "templates" / "body.json")
            << R"({"name": "body", "children": [)" << copies(R"({"include": "arm"})", 40) << "]}";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(RefusedShapes, AtTheirPointerAndNoSceneIsMade) {
    const auto& c = GetParam();
    std::ofstream(dir / "bad.json") << "{\"objects\": [" << c.objects << "]}";
    AssetCatalog assets({test::fixtureContent() / "art"}, {test::fixtureContent() / "sounds"});
    // The folder passed here is also where the loader looks for templates, so the includes resolve
    // to the ones written in SetUp.
    LoadResult r = SceneLoader(assets, dir).load("bad", nullptr);
    EXPECT_EQ(r.scene, nullptr);
    const std::string want = (dir / "bad.json").string() + ":" + c.expected;
    bool found = false;
    // Any one line may match, but it has to start with the wanted text: find must return 0, so a
    // match further along does not count.
    for (auto& e : r.errors) found |= e.find(want) == 0;
    EXPECT_TRUE(found) << "wanted " << want << "\ngot " << ::testing::PrintToString(r.errors);
    EXPECT_LE(r.errors.size(), 3u) << "one cause, one or a few lines";
}

// Some expected numbers are worked out through the parents. In worldScale, 50 x 50 and 50 x 1 give
// [2500, 50], though each scale alone is within -100 to 100. In worldReach, the child sits at 900
// + 20 x 900 = 18900 and its box, scaled by 20, adds the last 10. In bodies, 1001 entries put the
// first one too many at index 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedShapes,
    ::testing::Values(
        // The three that reached Box2D's asserts.
        OutOfRange{"polygonPoint",
                   std::string(R"({"name": "a", "components": [)") + kBody +
                       R"(, {"type": "PolygonCollider", "points": [[0, 0], [1e20, 0], [0, 1]]}]})",
                   "/objects/0/components/1/points/1/0: 1e+20 is out of range: from -1000 to 1000"},
        OutOfRange{"circleRadius",
                   std::string(R"({"name": "a", "components": [)") + kBody + R"(, {"type": "CircleCollider", "radius": 1e20}]})",
                   "/objects/0/components/1/radius: 1e+20 is out of range: from 0 to 1000"},
        OutOfRange{"clothingScale",
                   std::string(R"({"name": "a", "components": [)") + kBody +
                       R"(], "children": [{"name": "shirt", "scale": [3.4e38, 1], "components": [{"type": "BoxCollider"}]}]})",
                   "/objects/0/children/0/scale/0: 3.4e+38 is out of range: from -100 to 100"},
        // Each within range, too much through the parents.
        OutOfRange{"worldScale",
                   R"({"name": "a", "scale": [50, 50], "children": [{"name": "b", "scale": [50, 1],
                       "components": [{"type": "BoxCollider"}]}]})",
                   "/objects/0/children/0/scale: the world scale through the parents, [2500, 50], is out of range"},
        OutOfRange{"worldScaleInherited",
                   R"({"name": "a", "scale": [100, 100], "children": [{"name": "b", "scale": [2, 2], "children": [
                       {"name": "c", "components": [{"type": "CircleCollider"}]}]}]})",
                   "/objects/0/children/0/scale: the world scale through the parents, [200, 200]"},
        OutOfRange{"worldReach",
                   R"({"name": "a", "position": [900, 0], "scale": [20, 20], "children": [{"name": "b",
                       "position": [900, 0], "components": [{"type": "BoxCollider"}]}]})",
                   "/objects/0/children/0/components/0: it reaches 18910 units from the scene's middle"},
        OutOfRange{"position", R"({"name": "a", "position": [0, 1e7]})",
                   "/objects/0/position/1: 1e+07 is out of range: from -1000 to 1000"},
        OutOfRange{"boxSize", R"({"name": "a", "components": [{"type": "BoxCollider", "size": [1e6, 1]}]})",
                   "/objects/0/components/0/size/0: 1e+06 is out of range: from 0 to 1000"},
        OutOfRange{"colliderOffset", R"({"name": "a", "components": [{"type": "BoxCollider", "offset": [5000, 0]}]})",
                   "/objects/0/components/0/offset: 5000 is out of range"},
        OutOfRange{"density", R"({"name": "a", "components": [{"type": "BoxCollider", "density": 1e30}]})",
                   "/objects/0/components/0/density: 1e+30 is out of range: from 0 to 1000"},
        OutOfRange{"velocity", R"({"name": "a", "components": [{"type": "Body", "velocity": [1e30, 0]}]})",
                   "/objects/0/components/0/velocity: 1e+30 is out of range"},
        // Degenerate polygons.
        OutOfRange{"flatPolygon", R"({"name": "a", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0], [2, 0]]}]})",
                   "/objects/0/components/0/points: the corners do not go round a convex polygon"},
        OutOfRange{"tinyPolygon",
                   R"({"name": "a", "components": [{"type": "PolygonCollider", "points": [[0, 0], [0.001, 0], [0, 0.001]]}]})",
                   "/objects/0/components/0/points: corners 0 and 1 coincide"},
        OutOfRange{"concavePolygon",
                   R"({"name": "a", "components": [{"type": "PolygonCollider",
                       "points": [[0, 0], [2, 0], [1, 0.5], [2, 2], [0, 2]]}]})",
                   "/objects/0/components/0/points: the corners do not go round a convex polygon"},
        OutOfRange{"twoCorners", R"({"name": "a", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0]]}]})",
                   "/objects/0/components/0/points: a polygon has 3 to 8 corners, got 2"},
        // Sizes that eat the machine.
        OutOfRange{"pictureSize", R"({"name": "a", "components": [{"type": "Image", "size": [71, 1e9]}]})",
                   "/objects/0/components/0/size: 1e+09 is out of range: from 0 to 4096"},
        OutOfRange{"textSize", R"({"name": "a", "components": [{"type": "Text", "text": "hi", "fontSize": 1e6}]})",
                   "/objects/0/components/0/fontSize: 1e+06 is out of range: from 0 to 4096"},
        OutOfRange{"rectSize", R"({"name": "a", "rect": {"size": [100, 1e8]}})",
                   "/objects/0/rect/size: 1e+08 is out of range: from -4096 to 4096"},
        OutOfRange{"templateFanOut", R"({"name": "crowd", "children": [)" + copies(R"({"include": "body"})", 40) + "]}",
                   "/objects/0/children/6/include: the scene grows past 10000 objects through its templates"},
        OutOfRange{"bodies", copies(R"({"name": "b", "components": [{"type": "Body"}, {"type": "CircleCollider"}]})", 1001),
                   "/objects/1000/components/0: the scene has more than 1000 bodies"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedShapes, AFanOutOfTemplatesStopsAtTheObjectLimitWithOneLine) {
    const fs::path dir = fs::temp_directory_path() / ("hotel-fanout-" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "hand.json") << R"({"name": "hand"})";
    std::ofstream(dir / "templates" / "arm.json") << R"({"name": "arm", "children": [)" << copies(R"({"include": "hand"})", 40) << "]}";
    // Each arm is 41 objects, so 400 of them would be 16400. The limit of 10000 is passed at the
    // 244th, since 243 arms make 9963.
    std::ofstream(dir / "fan.json") << R"({"objects": [)" << copies(R"({"include": "arm"})", 400) << "]}";
    AssetCatalog assets({test::fixtureContent() / "art"}, {});
    LoadResult r = SceneLoader(assets, dir).load("fan", nullptr);
    // Removed before the checks, because a failed ASSERT returns at once and would leave the
    // folder behind.
    fs::remove_all(dir);
    EXPECT_EQ(r.scene, nullptr);
    // Exactly one line: the many includes after the limit is passed must not each add their own.
    ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
    EXPECT_NE(r.errors[0].find("the scene grows past 10000 objects through its templates"), std::string::npos) << r.errors[0];
}

// What scene files can no longer bring, code still can: such a shape is left out of the simulation (as a
// shape scaled to nothing is), and the world steps on.
TEST(OutOfRangeShapesInCode, AreLeftOutOfTheSimulationAndTheWorldStepsOn) {
    Harness h("physics_fall", test::fixtureContent());
    auto* physics = h->module<PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    SceneObject& box = h.find("box");
    // Taken before any step, as the height that the box must be below at the end.
    const float startY = box.worldPosition().y;
    // The three extreme shapes hang on children of the falling box, so they sit beside a body that
    // is really being simulated and could upset it.
    auto& circle = box.adoptChild(makeOwned<SceneObject>("round")).add<CircleCollider>();
    circle.setRadius(1e20f);
    auto& polygon = box.adoptChild(makeOwned<SceneObject>("corner")).add<PolygonCollider>();
    polygon.setPoints({{0, 0}, {1e20f, 0}, {0, 1}});
    SceneObject& shirt = box.adoptChild(makeOwned<SceneObject>("shirt"));
    auto& cloth = shirt.add<BoxCollider>();
    // The factor is close to the largest float but still finite, so multiplying it further could
    // overflow to infinity. The collider's own size stays ordinary; only the scale puts it out of
    // range.
    shirt.setLocalScale({3.4e38f, 1});
    // The world has to step before the flags are checked, since the aim is that stepping with such
    // shapes neither aborts nor stops the box.
    h.advance(1);
    EXPECT_FALSE(circle.outline().simulated);
    EXPECT_FALSE(polygon.outline().simulated);
    EXPECT_FALSE(cloth.outline().simulated);
    EXPECT_LT(box.worldPosition().y, startY) << "the box falls on";

    shirt.setLocalScale({1, 1});  // back in range: simulated again
    // Being left out is not permanent: after a short run with the scale back at 1 the collider
    // must count again, without being added anew.
    h.advance(0.1);
    EXPECT_TRUE(cloth.outline().simulated);
}

}  // namespace

namespace {

// Here the number of objects stays tiny and the text grows. 1000 uses of a 100000-character
// argument would make 100 million characters, while 32 MiB is 33554432 bytes, so about 336 uses
// are enough to pass the limit. The files themselves hold only some 104 KB.
TEST(RefusedShapes, ATextArgumentUsedManyTimesOverStopsAtTheExpansionLimit) {
    const fs::path dir = fs::temp_directory_path() / ("hotel-argue-" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    std::string uses;
    // The tag is made of placeholders alone, each of which is replaced by the whole argument.
    for (int i = 0; i < 1000; ++i) uses += "${x}";
    std::ofstream(dir / "templates" / "sign.json") << R"({"name": "sign", "tag": ")" << uses << R"("})";
    std::ofstream(dir / "many.json") << R"({"objects": [{"include": "sign", "with": {"x": ")" << std::string(100000, 'a')
                                     << R"("}}]})";
    AssetCatalog assets({test::fixtureContent() / "art"}, {});
    LoadResult r = SceneLoader(assets, dir).load("many", nullptr);
    fs::remove_all(dir);
    EXPECT_EQ(r.scene, nullptr);
    ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
    // The full line is compared, so the error must point at the include that caused the growth and
    // not at a place inside the template.
    EXPECT_EQ(r.errors[0], (dir / "many.json").string() +
                               ":/objects/0/include: the scene's templates with their arguments grow past 32 MiB");
}

}  // namespace
