// `hotel validate`: the shipped content passes; each kind of broken content folder fails with its pointer.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/paths.h"

using namespace hotel;

namespace {

struct Validated {
    int code;
    std::string out, err;
};

Validated validate(const std::filesystem::path& dir) {
    std::ostringstream out, err;
    const int code = runCommand({"validate", dir.string()}, out, err);
    return {code, out.str(), err.str()};
}

TEST(Validate, TheShippedContentIsGoodAsAFolderAndAsItsScenes) {
    for (auto dir : {contentDir(), contentDir() / "scenes"}) {
        const auto v = validate(dir);
        EXPECT_EQ(v.code, 0) << dir << "\n" << v.err;
    }
}

struct BadContent {
    const char* name;
    const char* file;     // within the content folder
    const char* text;
    const char* expected; // "file:/pointer: message" fragment
};

void PrintTo(const BadContent& b, std::ostream* os) { *os << b.name; }

class BrokenContent : public ::testing::TestWithParam<BadContent> {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-validate-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "art");
        std::filesystem::create_directories(dir / "sounds");
        std::ofstream(dir / "scenes" / "fine.json") << R"({"objects": [{"name": "a"}]})";
        std::ofstream(dir / "physics.json") << R"({"noCollision": [[1, 2]]})";
        std::ofstream(dir / "settings.json") << R"({"storeHost": "example.org"})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(BrokenContent, FailsWithThePointerOfTheProblem) {
    const auto& c = GetParam();
    std::ofstream(dir / c.file) << c.text;
    for (auto at : {dir, dir / "scenes"}) {  // the scenes folder is checked with the content around it
        const auto v = validate(at);
        EXPECT_EQ(v.code, 1) << at;
        const std::string want = (dir / c.file).string() + ":" + c.expected;
        EXPECT_NE(v.err.find(want), std::string::npos) << "wanted " << want << "\ngot " << v.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        BadContent{"picture", "scenes/fine.json",
                   R"({"objects": [{"name": "a", "components": [{"type": "Image", "sprite": "ghost"}]}]})",
                   "/objects/0/components/0/sprite: no picture 'ghost'"},
        BadContent{"sound", "scenes/fine.json",
                   R"({"objects": [{"name": "a", "components": [{"type": "AudioSource", "clip": "ghost"}]}]})",
                   "/objects/0/components/0/clip: no sound clip 'ghost'"},
        BadContent{"layerRange", "physics.json", R"({"noCollision": [[1, 32]]})", "/noCollision/0/1: a layer is"},
        BadContent{"layerWraps", "physics.json", R"({"noCollision": [[4294967301, 1]]})", "/noCollision/0/0: a layer is"},
        BadContent{"pairOfThree", "physics.json", R"({"noCollision": [[1, 2, 3]]})", "/noCollision/0: expected a pair"},
        BadContent{"physicsHuge", "physics.json", R"({"noCollision": [[1e400, 1]]})", "/: not valid JSON"},
        BadContent{"physicsKey", "physics.json", R"({"collide": []})", "/collide: unknown key"},
        BadContent{"settingKey", "settings.json", R"({"colour": "red"})", "/colour: unknown setting 'colour'"},
        BadContent{"settingKind", "settings.json", R"({"storeHost": 5})", "/storeHost: expected a text"},
        BadContent{"settingsHuge", "settings.json", R"({"storeHost": 1e400})", "/: not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Validate, AFolderWithoutSceneFilesOrNoFolderAtAllFails) {
    const auto empty = std::filesystem::temp_directory_path() / ("hotel-validate-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    const auto v = validate(empty);
    std::filesystem::remove_all(empty);
    EXPECT_EQ(v.code, 1);
    EXPECT_NE(v.err.find("no scene files"), std::string::npos) << v.err;
    EXPECT_EQ(validate(empty / "gone").code, 1);
}

}  // namespace
