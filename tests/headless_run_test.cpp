// `hotel run`: scripted input against the demo scene, the state dump, and the ways a run is refused.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "support/harness.h"

using namespace hotel;

namespace {

// Runs the command line in-process through runCommand and judges it by exit code, error text and
// the files it leaves. The fixture owns a folder per process; run() writes a script there and
// starts the demo scene, and dump() and object() then look into the state file of the latest run.
// Refusals are told apart by code: 2 for bad scripts, options and targets, 1 for an unknown scene,
// a missing display or an output that cannot be written. The later tests also change the process's
// environment or limits and put them back.
class Run : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-run-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Returns the exit code and leaves the error text in err, which is emptied first so that it
    // speaks for the latest call alone. Extra options go after the standard ones.
    int run(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(dir / "in.txt") << script;
        std::vector<std::string> args{"run", "--scene", "demo", "--input", (dir / "in.txt").string(),
                                      "--dump-state", (dir / "s.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out;
        err.str("");
        return runCommand(args, out, err);
    }
    nlohmann::json dump() { return nlohmann::json::parse(std::ifstream(dir / "s.json")); }
    // The reference points into d, so d has to outlive it. Passing a temporary dump() works only
    // when the result is used within the same statement. A missing path throws, which fails the
    // test with the path named.
    const nlohmann::json& object(const nlohmann::json& d, const std::string& path) {
        for (auto& o : d["objects"])
            if (o["path"] == path) return o;
        throw std::runtime_error("no " + path);
    }
    std::ostringstream err;
};

TEST_F(Run, PlaysTheScriptAndDumpsTheState) {
    ASSERT_EQ(run("tap lampButton\nwait 0.5\n", {"--seconds", "1"}), 0) << err.str();
    auto d = dump();
    EXPECT_EQ(d["scene"], "demo");
    // The script takes about half a second, yet the run ends at 1.0 and not 1.5: --seconds is the
    // length of the whole run, not time added after the script. The tolerance allows for summed
    // frame steps.
    EXPECT_NEAR(d["time"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(d["scenesLoaded"], nlohmann::json::array({"demo"}));
    EXPECT_EQ(d["selected"], "lampButton");
    EXPECT_EQ(d["quit"], false);
    auto& lamp = object(d, "Canvas/lamp/light");
    EXPECT_EQ(lamp["active"], true);
    EXPECT_EQ(lamp["parent"], "Canvas/lamp");
    auto& canvas = object(d, "Canvas");
    EXPECT_EQ(canvas["behaviours"][0]["class"], "DemoLamp");
    EXPECT_EQ(canvas["behaviours"][0]["fields"]["light"], "Canvas/lamp/light");
    EXPECT_EQ(canvas["behaviours"][0]["fields"]["presses"], 1);
    auto& button = object(d, "Canvas/lampButton");
    EXPECT_EQ(button["button"]["enabled"], true);
    EXPECT_EQ(button["index"], 2);
    std::set<int> ids;
    for (auto& o : d["objects"]) ids.insert(o["id"].get<int>());
    // A set drops duplicates, so equal sizes mean that no two objects share an id.
    EXPECT_EQ(ids.size(), d["objects"].size());
}

// The lamp is still lit at 1.0 s in the test above and must be off by 3 s, with no second tap.
TEST_F(Run, TheLampGoesOffByItselfInGameTime) {
    ASSERT_EQ(run("tap lampButton\n", {"--seconds", "3"}), 0) << err.str();
    EXPECT_EQ(object(dump(), "Canvas/lamp/light")["active"], false);
}

TEST_F(Run, ATargetThatMatchesNothingStopsTheRunWithItsLine) {
    EXPECT_EQ(run("wait 0.1\n\ntap \"no such thing\"\n"), 2);
    EXPECT_EQ(err.str(), (dir / "in.txt").string() + ":3: no active object matches 'no such thing'\n");
}

TEST_F(Run, AHiddenTargetMatchesNothing) {
    EXPECT_EQ(run("tap light\n"), 2);
    EXPECT_NE(err.str().find(":1: no active object matches 'light'"), std::string::npos) << err.str();
}

TEST_F(Run, BadScriptsAndOptionsAreRefused) {
    EXPECT_EQ(run("jump lampButton\n"), 2);
    EXPECT_NE(err.str().find(":1: "), std::string::npos) << err.str();
    EXPECT_EQ(run("", {"--seconds", "soon"}), 2);
    std::ostringstream out, e;
    EXPECT_EQ(runCommand({"run", "--scene", "no_such_scene"}, out, e), 1);
    EXPECT_EQ(runCommand({"run"}, out, e), 2);
    // These can all be read as floating-point numbers, unlike "soon", so they test the range:
    // 86400.5 is half a second more than a day.
    for (const char* s : {"inf", "86400.5", "1e9"}) {
        EXPECT_EQ(run("", {"--seconds", s}), 2) << s;
        EXPECT_NE(err.str().find("--seconds"), std::string::npos) << err.str();
    }
}

// The window's script is checked before a window opens: with no video driver to open one, a bad script
// still says what is wrong with it (2), and only a good one gets as far as the missing display (1).
TEST_F(Run, PlayRefusesABadScriptBeforeAWindowOpens) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        // Searched for as a fragment of the error text, so a case need give only the telling part.
        std::string message;
    };
    const std::string bad = (dir / "bad.txt").string(), good = (dir / "good.txt").string();
    std::ofstream(bad) << "wait 1\njump 1 2\n";
    std::ofstream(good) << "tap playButton\n";
    const std::vector<Case> cases{
        {"line", {"play", "--input", bad}, 2, bad + ":2: unknown command 'jump'\n"},
        {"missing", {"play", "--input", (dir / "none.txt").string()}, 2,
         (dir / "none.txt").string() + ":0: cannot read: no such file\n"},
        {"seconds", {"play", "--input", good, "--seconds", "inf"}, 2, "--seconds"},
        {"no value", {"play", "--input"}, 2, "--input needs a value"},
        {"good", {"play", "--input", good, "--seconds", "1"}, 1, "no display to open a window on"},
    };
    const char* was = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the text that getenv returned. Afterwards the old
    // pointer serves only as a null check, to tell an unset variable from an empty one.
    const std::string previous = was ? was : "";
    ::setenv("SDL_VIDEODRIVER", "no_such_video_driver", 1);
    // Expectations, not assertions, so that a failing case does not return before the environment
    // is restored below.
    for (const Case& c : cases) {
        std::ostringstream out, e;
        EXPECT_EQ(runCommand(c.args, out, e), c.code) << c.name << ": " << e.str();
        EXPECT_NE(e.str().find(c.message), std::string::npos) << c.name << ": " << e.str();
    }
    if (was) ::setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else ::unsetenv("SDL_VIDEODRIVER");
}

// Files may not grow past `bytes` while alive, as on a full disk (writes fail, no signal).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Has to come before the limit is lowered: by default this signal ends the process, while
        // with it ignored an oversized write just returns an error.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Starts from the old limits so that the hard limit stays as it was. Only the soft one is
        // lowered, because an unprivileged process could not raise a lowered hard limit again.
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        // Restored after the limit, so that no write can meet the small limit with the killing
        // signal active again.
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

TEST_F(Run, AnOutputThatCannotBeWrittenWholeFailsAndKeepsTheOldFile) {
    for (const char* option : {"--dump-state", "--screenshot"}) {
        const auto file = dir / "out";
        std::ofstream(file) << "old";
        std::ofstream(dir / "in.txt") << "";
        std::ostringstream out;
        err.str("");
        int code = 0;
        {
            // Alive for the command alone: the script and the old file are written before it, and
            // the test's own reports come after it. An output of more than 64 bytes cannot be
            // completed meanwhile.
            FileSizeLimit full(64);
            code = runCommand({"run", "--scene", "demo", "--input", (dir / "in.txt").string(), option, file.string()},
                              out, err);
        }
        EXPECT_EQ(code, 1) << option;
        EXPECT_NE(err.str().find("cannot write " + file.string()), std::string::npos) << err.str();
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << option;
        // The two entries are in.txt and out; a third would be a half-written file left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "a temporary was left";
    }
}

TEST_F(Run, AScriptWithAUtf8MarkPlays) {
    // The three bytes before "tap" are the UTF-8 byte order mark; if they were not skipped they
    // would become part of the command word.
    ASSERT_EQ(run("\xEF\xBB\xBFtap lampButton\n"), 0) << err.str();
    EXPECT_EQ(dump()["selected"], "lampButton");
}

}  // namespace
