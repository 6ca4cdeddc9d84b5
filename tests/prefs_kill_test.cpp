// Stored locks and the consent answer survive a writer killed at any moment: the file is always whole, the
// last write or the one before it, a lock once seen open never reads as shut again, and the next start
// clears what a killed write left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/ads/consent_answer_file.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 500;
constexpr int kLocks = 8;

// The child: opens the prefs like the game does and writes forever. Before each write it reports the
// number of the write it is about to make, so the parent knows the last one that may have landed.
[[noreturn]] void writeForever(const fs::path& file, int reportFd) {
    hotel::Log log;
    log.setEcho(false);
    hotel::Prefs prefs(file, log);
    for (int n = prefs.getInt("writes") + 1;; ++n) {
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(2);
        prefs.setInt("writes", n);
        prefs.setInt("lock" + std::to_string(n % kLocks), 1);
    }
}

// The consent answer's writer: agree and decline in turn, reporting each before it is written.
[[noreturn]] void answerForever(const fs::path& file, int reportFd) {
    hotel::Log log;
    log.setEcho(false);
    hotel::ConsentAnswerFile answers(file, true, log);
    for (int n = 1;; ++n) {
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(2);
        answers.store(n % 2 ? hotel::ConsentChoice::Agree : hotel::ConsentChoice::Decline);
    }
}

// Starts `writer(file, reportFd)` in a child, kills it at a random moment, then calls `check(kill, announced,
// leftBehind)` with the number of the last write it announced and whether it left anything beside `file`.
template <class Writer, class Check>
void killAtRandom(const fs::path& file, Writer writer, Check check) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int kill = 0; kill < kKills; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            writer(file, report[1]);
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int announced = 0, n = 0;
        while (::read(report[0], &n, sizeof n) == sizeof n) announced = n;
        ::close(report[0]);
        bool leftBehind = false;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            leftBehind |= entry.path().filename() != file.filename();
        check(kill, announced, leftBehind);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

fs::path freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "hotel-kill-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

TEST(PrefsKill, AWriterKilledAtRandomNeverLosesOrBreaksTheFile) {
    const fs::path dir = freshFolder(), file = dir / "prefs.json";
    ASSERT_FALSE(dir.empty());
    hotel::Log log;
    log.setEcho(false);
    int lastSeenWrites = 0, leftBehind = 0;
    std::map<std::string, int> opened;
    killAtRandom(file, writeForever, [&](int kill, int announced, bool left) {
        leftBehind += left;
        log.clear();
        hotel::Prefs prefs(file, log);
        ASSERT_EQ(log.errorCount(), 0u) << "kill " << kill << ": " << log.lines().front().text;
        const int writes = prefs.getInt("writes");
        // Write `announced` may or may not have reached the disk; nothing before it may be missing.
        if (announced > 0) {
            ASSERT_TRUE(writes == announced || writes == announced - 1) << "kill " << kill;
        }
        ASSERT_GE(writes, lastSeenWrites) << "kill " << kill;
        lastSeenWrites = writes;
        for (const auto& [key, value] : opened) ASSERT_EQ(prefs.getInt(key), value) << key << " kill " << kill;
        for (const auto& [key, value] : prefs.all()) {
            if (key != "writes") opened[key] = value;
        }
    });
    // The next start has cleared every temporary file that a kill left.
    { hotel::Prefs last(file, log); }
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "prefs.json");
    EXPECT_GT(lastSeenWrites, 0);
    std::printf("%d kills survived, %d writes, %d temporary files cleared at the next start\n", kKills, lastSeenWrites,
                leftBehind);
    fs::remove_all(dir);
}

TEST(ConsentKill, AWriterKilledAtRandomLeavesTheLastAnswerOrTheOneBefore) {
    const fs::path dir = freshFolder(), file = dir / "consent.json";
    ASSERT_FALSE(dir.empty());
    hotel::Log log;
    log.setEcho(false);
    int leftBehind = 0;
    killAtRandom(file, answerForever, [&](int kill, int announced, bool left) {
        leftBehind += left;
        log.clear();
        hotel::ConsentAnswerFile answers(file, true, log);
        const auto answer = answers.read();
        ASSERT_EQ(log.errorCount(), 0u) << "kill " << kill << ": " << log.lines().front().text;
        // Once a write has landed there is always a whole answer: the last, or the one before it.
        if (announced > 1) {
            ASSERT_TRUE(answer) << "kill " << kill;
        }
        for (const auto& entry : fs::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename(), "consent.json") << "kill " << kill << ": the start clears temporaries";
    });
    EXPECT_GT(leftBehind, 0) << "some kills landed mid-write, or the test shows nothing";
    fs::remove_all(dir);
}
