// `hotel validate`: the shipped content passes; each kind of broken content folder fails with its pointer.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/commands.h"
#include "app/engine_setup.h"
#include "app/paths.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"

using namespace hotel;

namespace {

// What one run of the command leaves behind: its exit code, 0 when the content is good and 1 when
// it is not, and the text of both its streams.
struct Validated {
    int code;
    std::string out, err;
};

// Runs the command inside the test process with string streams in place of the console, so the
// tests can search its messages.
Validated validate(const std::filesystem::path& dir) {
    std::ostringstream out, err;
    const int code = runCommand({"validate", dir.string()}, out, err);
    return {code, out.str(), err.str()};
}

// The command takes either the content folder or the scenes folder inside it, and the shipped
// content has to pass both ways. On failure the error text is printed, as the code alone would not
// tell which file is wrong.
TEST(Validate, TheShippedContentIsGoodAsAFolderAndAsItsScenes) {
    for (auto dir : {contentDir(), contentDir() / "scenes"}) {
        const auto v = validate(dir);
        EXPECT_EQ(v.code, 0) << dir << "\n" << v.err;
    }
}

// One row of the table: text replaces the whole of file, and validate must then report expected.
// The fragment may stop early, as it is only searched for.
struct BadContent {
    const char* name;
    const char* file;     // within the content folder
    const char* text;
    const char* expected; // "file:/pointer: message" fragment
};

// GoogleTest finds this overload by the argument's type and prints the row's name; without it, a
// failure would show the struct as raw bytes.
void PrintTo(const BadContent& b, std::ostream* os) { *os << b.name; }

// Builds a small good content folder for each row, so that the file the row overwrites is the only
// thing wrong in it. The process id in the folder's name keeps test processes that run at the same
// time out of each other's files.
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
    // Opening the stream empties the good file first. The stream is a temporary that closes at the
    // end of this statement, so the text is on disk before validate reads it.
    std::ofstream(dir / c.file) << c.text;
    for (auto at : {dir, dir / "scenes"}) {  // the scenes folder is checked with the content around it
        const auto v = validate(at);
        EXPECT_EQ(v.code, 1) << at;
        // The same full path is wanted from both starting points. For the physicsKey row it is the
        // folder, then "/physics.json:/collide: unknown key".
        const std::string want = (dir / c.file).string() + ":" + c.expected;
        EXPECT_NE(v.err.find(want), std::string::npos) << "wanted " << want << "\ngot " << v.err;
    }
}

// The pointer counts from 0, so /noCollision/0/1 is the second number of the first pair. In
// layerWraps, 4294967301 is 2^32 + 5: cut to 32 bits it would become 5 and pass for a small layer
// number, so the range has to be checked before narrowing. 1e400 is beyond the largest double, and
// the whole file is refused for it, hence the bare "/" pointer.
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

// The same broken content through `validate` and through the run: both refuse it with the same line, so
// what validate calls good is what the game loads.
struct Hostile {
    const char* name;
    const char* file;  // within the content folder
    // Puts the broken thing at the path. It is a function because some rows need a folder, a FIFO
    // or a link there instead of a file with text. What text means depends on it: the file's
    // content, the link's target, the SVG to show, or nothing.
    void (*make)(const std::filesystem::path& at, const char* text);
    const char* text;
    const char* expected;  // "file:/pointer: message" fragment
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

void writeText(const std::filesystem::path& at, const char* text) { std::ofstream(at) << text; }
void makeFolder(const std::filesystem::path& at, const char*) { std::filesystem::create_directories(at); }
// Opening a FIFO for reading blocks until someone opens it for writing, so content loading has to
// look at the kind of file before it opens it. A failed assertion leaves only this function; the
// test itself goes on.
void makeFifo(const std::filesystem::path& at, const char*) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }
// The target is stored as given, and a relative one is resolved from the link's own folder:
// "gone.json" is looked for in scenes, where there is none.
void linkTo(const std::filesystem::path& at, const char* target) { std::filesystem::create_symlink(target, at); }
// The scene shows art/big.svg, whose text is `svg`.
void sceneShowing(const std::filesystem::path& at, const char* svg) {
    // The path is the content folder's scenes/main.json, so two parents up is the content folder
    // itself, where art lies.
    std::ofstream(at.parent_path().parent_path() / "art" / "big.svg") << svg;
    std::ofstream(at) << R"({"objects": [{"name": "a", "components": [{"type": "Image", "sprite": "big"}]}]})";
}
// The SVG is built here because it is too long for the table: 100000 stops of 18 characters make
// 1.8 million. The joined string is a temporary that lives until the end of the statement, so the
// pointer stays good during the call.
void sceneWithManyStops(const std::filesystem::path& at, const char*) {
    std::string svg = "<svg width=\"10\" height=\"10\"><linearGradient>";
    for (int i = 0; i < 100000; ++i) svg += "<stop offset=\"0\"/>";
    sceneShowing(at, (svg + "</linearGradient></svg>").c_str());
}
// The target is the link's own name, so main.json leads to main.json and following it never
// reaches a file.
void linkToItself(const std::filesystem::path& at, const char*) { std::filesystem::create_symlink(at.filename(), at); }

// Differs from BrokenContent in that its one scene is main.json, the scene the run loads by name.
// It also clears the folder before building it, in case a run that was cut short left links or
// FIFOs under the same process id.
class HostileContent : public ::testing::TestWithParam<Hostile> {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-hostile-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(dir);
        for (const char* sub : {"scenes", "art", "sounds"}) std::filesystem::create_directories(dir / sub);
        std::ofstream(dir / "physics.json") << R"({"noCollision": [[1, 2]]})";
        std::ofstream(dir / "settings.json") << R"({"storeHost": "example.org"})";
        std::ofstream(dir / "scenes" / "main.json") << R"({"objects": [{"name": "a"}]})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(HostileContent, ValidateAndTheRunRefuseItAlike) {
    const auto& c = GetParam();
    // The good file has to go first: mkfifo and create_symlink fail when the path already exists,
    // and a folder cannot be made where a plain file is.
    std::filesystem::remove(dir / c.file);
    c.make(dir / c.file, c.text);
    const std::string want = (dir / c.file).string() + ":" + c.expected;

    const auto v = validate(dir);
    EXPECT_EQ(v.code, 1);
    EXPECT_NE(v.err.find(want), std::string::npos) << "wanted " << want << "\nvalidate said " << v.err;

    SetupOptions setup;
    setup.contentDir = dir;
    setup.echoLog = false;
    auto engine = makeEngine(EngineKind::Headless, setup);
    // A run can report a problem in the list that loadSceneNow returns or as an Error line in the
    // engine's log. Both are gathered into one text, so a row need not say which way its problem
    // comes out.
    std::string said;
    for (const auto& p : engine->loadSceneNow("main")) said += p + "\n";
    for (const auto& line : engine->log().lines())
        if (line.level == LogLevel::Error) said += line.text + "\n";
    EXPECT_NE(said.find(want), std::string::npos) << "wanted " << want << "\nthe run said " << said;
}

// Several values check that a number is tested before it is narrowed: 99999999999 cut to 32 bits
// is 1215752191, which looks like an ordinary code, and 18446744073709551615 is 2^64 - 1, which
// turns into -1 as a signed 64-bit number. For textureMegabytes, 0 and 4097 lie just outside each
// end of the range, and "16MB" would pass as 16 if reading stopped at the first letter.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileContent,
    ::testing::Values(
        Hostile{"sceneFolder", "scenes/main.json", makeFolder, "", "/: cannot read the file: it is a folder, not a plain file"},
        Hostile{"sceneFifo", "scenes/main.json", makeFifo, "", "/: cannot read the file: it is a FIFO, not a plain file"},
        Hostile{"sceneDangling", "scenes/main.json", linkTo, "gone.json", "/: cannot read the file: it is a link to nothing"},
        Hostile{"sceneDevZero", "scenes/main.json", linkTo, "/dev/zero", "/: cannot read the file: it is a character device"},
        Hostile{"sceneLinkLoop", "scenes/main.json", linkToItself, "", "/: cannot read the file: it is a loop of links"},
        Hostile{"circleRadius", "scenes/main.json", writeText,
                 R"({"objects": [{"name": "a", "components": [{"type": "Body"}, {"type": "CircleCollider", "radius": 1e20}]}]})",
                 "/objects/0/components/1/radius: 1e+20 is out of range"},
        Hostile{"pictureSize", "scenes/main.json", writeText,
                 R"({"objects": [{"name": "a", "components": [{"type": "Image", "size": [71, 1e9]}]}]})",
                 "/objects/0/components/0/size: 1e+09 is out of range"},
        Hostile{"svgWidth", "scenes/main.json", sceneShowing, R"(<svg width="1e400" height="10" viewBox="0 0 10 10"/>)",
                 "/objects/0/components/0/sprite: picture 'big' cannot be read: its <svg> element's width is not a number"},
        Hostile{"svgStops", "scenes/main.json", sceneWithManyStops, "",
                 "/objects/0/components/0/sprite: picture 'big' cannot be read: it has 100000 gradient stops"},
        Hostile{"settingsFolder", "settings.json", makeFolder, "", "/: cannot read the file: it is a folder"},
        Hostile{"settingsFifo", "settings.json", makeFifo, "", "/: cannot read the file: it is a FIFO"},
        Hostile{"fillRate", "settings.json", writeText, R"({"ads": {"fillRate": 2}})",
                "/ads/fillRate: expected a number from 0 to 1"},
        Hostile{"pixelsPerPoint", "settings.json", writeText, R"({"ads": {"pixelsPerPoint": 0}})",
                "/ads/pixelsPerPoint: expected a number from 0.25 to 8"},
        Hostile{"errorCodeWraps", "settings.json", writeText,
                R"({"ads": {"loadError": {"code": 99999999999, "message": "no"}}})", "/ads/loadError: expected null or"},
        Hostile{"paidWraps", "settings.json", writeText,
                R"({"ads": {"paid": {"value": 18446744073709551615, "currencyCode": "USD"}}})", "/ads/paid: expected"},
        Hostile{"consentStatus", "settings.json", writeText, R"({"consentStatus": "bogus"})",
                "/consentStatus: expected one of '', 'unknown', 'not required', 'required', 'obtained', not 'bogus'"},
        Hostile{"consentFormAvailable", "settings.json", writeText, R"({"consentFormAvailable": "maybe"})",
                "/consentFormAvailable: expected one of 'yes', 'no', not 'maybe'"},
        Hostile{"textureZero", "settings.json", writeText, R"({"textureMegabytes": "0"})",
                "/textureMegabytes: expected a whole number from 1 to 4096, not '0'"},
        Hostile{"textureTooMany", "settings.json", writeText, R"({"textureMegabytes": "4097"})",
                "/textureMegabytes: expected a whole number from 1 to 4096, not '4097'"},
        Hostile{"textureUnit", "settings.json", writeText, R"({"textureMegabytes": "16MB"})",
                "/textureMegabytes: expected a whole number from 1 to 4096, not '16MB'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder is removed before the first check, so nothing is left behind whatever the outcome.
// The last call then names a path whose parent is gone as well.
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
