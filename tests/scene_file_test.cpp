// Scene files: templates and relative links, and refusal of a file with any problem, each named by pointer.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/scene_io/scene_loader.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

TEST(SceneFile, TemplatesTakeOverridesAndKeepTheirLinksRelative) {
    Harness h("engine_template", test::fixtureContent());
    SceneObject& first = h.find("box");
    SceneObject& second = h.find("second");
    EXPECT_EQ(second.tag(), "boxes");
    EXPECT_FLOAT_EQ(second.localPosition().x, 2);
    EXPECT_EQ(first.get<test::Probe>()->target.get(), first.findChild("inner"));
    EXPECT_EQ(second.get<test::Probe>()->target.get(), second.findChild("inner"));
    EXPECT_EQ(second.findChild("inner")->get<test::Probe>()->target.get(), &second);  // ".." climbs
}

struct BadFile {
    const char* name;
    const char* text;
    const char* expected;  // "pointer: message" fragment
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class RefusedFiles : public ::testing::TestWithParam<BadFile> {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-scenes-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir / "templates"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(RefusedFiles, AreRefusedWholeWithThePointerOfTheProblem) {
    const auto& c = GetParam();
    std::ofstream(dir / "bad.json") << c.text;
    AssetCatalog assets({test::fixtureContent() / "art"}, {test::fixtureContent() / "sounds"});
    SceneLoader loader(assets, dir);
    LoadResult r = loader.load("bad", nullptr);
    EXPECT_EQ(r.scene, nullptr);
    ASSERT_FALSE(r.errors.empty());
    const std::string want = (dir / "bad.json").string() + ":" + c.expected;
    bool found = false;
    for (auto& e : r.errors) found |= e.find(want) == 0;
    EXPECT_TRUE(found) << "wanted " << want << "\ngot " << ::testing::PrintToString(r.errors);
}

#define OBJ(body) "{\"objects\": [" body "]}"
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFiles,
    ::testing::Values(
        BadFile{"syntax", "{\"objects\": [", "/: not valid JSON"},
        BadFile{"noObjects", "{\"things\": []}", "/things: unknown key 'things'"},
        BadFile{"noName", OBJ("{\"tag\": \"x\"}"), "/objects/0: every object needs a non-empty text 'name'"},
        BadFile{"unknownKey", OBJ("{\"name\": \"a\", \"colour\": 1}"), "/objects/0/colour: unknown key 'colour'"},
        BadFile{"layerRange", OBJ("{\"name\": \"a\", \"layer\": 32}"), "/objects/0/layer: a layer is a whole number"},
        BadFile{"badPosition", OBJ("{\"name\": \"a\", \"position\": [1]}"), "/objects/0/position: expected [x, y]"},
        BadFile{"unknownBehaviour", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Nope\"}]}"),
                "/objects/0/components/0/type: unknown component or behaviour 'Nope'"},
        BadFile{"unknownField", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"bogus\": 1}]}"),
                "/objects/0/components/0/bogus: Probe has no field 'bogus'"},
        BadFile{"stateField", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"pokes\": 3}]}"),
                "/objects/0/components/0/pokes: 'pokes' is run-time state of Probe"},
        BadFile{"badType", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"delay\": \"soon\"}]}"),
                "/objects/0/components/0/delay: expected a number, got string"},
        BadFile{"dangling", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"target\": \"a/ghost\"}]}"),
                "/objects/0/components/0/target: no object at path 'a/ghost'"},
        BadFile{"duplicatePath",
                OBJ("{\"name\": \"a\", \"children\": [{\"name\": \"twin\"}, {\"name\": \"twin\"}],"
                    " \"components\": [{\"type\": \"Probe\", \"target\": \"a/twin\"}]}"),
                "/objects/0/components/0/target: path 'a/twin' names 2 objects"},
        BadFile{"wrongComponent", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"picture\": \"a\"}]}"),
                "/objects/0/components/0/picture: object 'a' has no Image"},
        BadFile{"unknownMethod",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\"}, {\"type\": \"Button\", \"onClick\": "
                    "[{\"target\": \"a\", \"class\": \"Probe\", \"method\": \"nope\"}]}]}"),
                "/objects/0/components/1/onClick/0/method: Probe has no method 'nope'"},
        BadFile{"targetWithoutClass",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Button\", \"onClick\": "
                    "[{\"target\": \"a\", \"class\": \"Probe\", \"method\": \"poke\"}]}]}"),
                "/objects/0/components/0/onClick/0/target: object 'a' has no Probe"},
        BadFile{"missingPicture", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Image\", \"sprite\": \"ghost\"}]}"),
                "/objects/0/components/0/sprite: no picture 'ghost'"},
        BadFile{"pathInPictureId",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Image\", \"sprite\": \"../art/square\"}]}"),
                "/objects/0/components/0/sprite: no picture '../art/square'"},
        BadFile{"badColour", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Image\", \"color\": \"pink\"}]}"),
                "/objects/0/components/0/color: expected a colour"},
        BadFile{"missingTemplate", OBJ("{\"include\": \"nothing\"}"), "/objects/0/include: no template 'nothing'"},
        BadFile{"templateEscape", OBJ("{\"include\": \"../bad\"}"), "/objects/0/include: expected the plain name"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef OBJ

TEST(SceneFile, EveryProblemOfAFileIsListed) {
    AssetCatalog assets({test::fixtureContent() / "art"}, {});
    auto dir = std::filesystem::temp_directory_path() / ("hotel-many-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "many.json") << R"({"objects": [{"name": "a", "layer": -1,
        "components": [{"type": "Nope"}, {"type": "Probe", "delay": true, "target": "zz"}]}]})";
    auto r = SceneLoader(assets, dir).load("many", nullptr);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.errors.size(), 4u) << ::testing::PrintToString(r.errors);
}

TEST(SceneFile, AFailedLoadKeepsTheCurrentSceneWhole) {
    Harness h("engine_lifecycle", test::fixtureContent());
    h->loadScene("no_such_scene");
    h.frame();
    EXPECT_EQ(h->scene()->name(), "engine_lifecycle");
    EXPECT_NE(h.tryFind("a"), nullptr);
    EXPECT_FALSE(h.errors().empty());
    EXPECT_FALSE(h->loadSceneNow("../engine_lifecycle").empty());  // names are plain names, never paths
}

}  // namespace
