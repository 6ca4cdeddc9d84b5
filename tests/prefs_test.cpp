// Stored preferences: round trips, damaged files, atomic writes and failed writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder, a path for the prefs file in it and a silent log. The
// tests put text or folders in place, open a Prefs on the path, and judge it by three things: the
// values it returns, the number of error lines in the log, and the names left in the folder. What
// reached the disk is checked by opening a second Prefs on the same path, since the first one also
// answers from memory. The log is shared by all Prefs objects of a test, so error counts add up
// until it is cleared.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hotel-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.json";
        log.setEcho(false);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary that closes at the end of the statement, so the text is on file
    // before a Prefs opens it.
    void writeFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    // A directory iterator gives names in no fixed order, so a caller that expects more than one
    // name sorts them or checks only how many there are.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir, file;
    hotel::Log log;
};

TEST_F(PrefsTest, ValuesSurviveIntoANewPrefsObject) {
    {
        hotel::Prefs prefs(file, log);
        EXPECT_FALSE(prefs.has("lock1"));
        EXPECT_EQ(prefs.getInt("lock1", 7), 7);
        prefs.setInt("lock1", 1);
        prefs.setInt("panel3/lock", -5);
        // A second write to the same key replaces the first, so the reread map holds lock1 once,
        // with 2.
        prefs.setInt("lock1", 2);
        EXPECT_EQ(prefs.getInt("lock1"), 2);
    }
    hotel::Prefs reread(file, log);
    EXPECT_EQ(reread.all(), (std::map<std::string, int>{{"lock1", 2}, {"panel3/lock", -5}}));
    EXPECT_TRUE(reread.has("panel3/lock"));
    EXPECT_EQ(reread.getInt("missing"), 0);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(PrefsTest, AWriteLeavesOnlyThePrefsFileBehind) {
    hotel::Prefs prefs(file, log);
    for (int i = 0; i < 5; ++i) prefs.setInt("key" + std::to_string(i), i);
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, DamagedFileIsLoggedOnceReadAsEmptyAndRepairedByAWrite) {
    // The first three are not complete JSON; the other four are valid JSON, but their root is not
    // an object.
    const char* damaged[] = {"", "{\"lock1\": 1", "not json", "[1, 2]", "42", "\"text\"", "null"};
    for (const char* text : damaged) {
        SCOPED_TRACE(std::string("file content: ") + text);
        writeFile(text);
        // Without this the errors of the previous text would be counted too, and the check for
        // exactly one would fail from the second round on.
        log.clear();
        hotel::Prefs prefs(file, log);
        EXPECT_TRUE(prefs.all().empty());
        ASSERT_EQ(log.errorCount(), 1u);
        EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos);

        prefs.setInt("lock1", 1);
        log.clear();
        // Opening the file again without an error shows that the write replaced the damaged text
        // instead of adding to it.
        hotel::Prefs repaired(file, log);
        EXPECT_EQ(repaired.all(), (std::map<std::string, int>{{"lock1", 1}}));
        EXPECT_EQ(log.errorCount(), 0u);
    }
}

TEST_F(PrefsTest, ValuesThatAreNotWholeIntsAreSkippedWithOneErrorLine) {
    // An int ends at 2147483647 and -2147483648, so 3000000000 and -3000000000 are skipped while
    // low_ok, exactly the minimum, is kept.
    writeFile(R"({"good": 3, "text": "1", "float": 1.5, "flag": true, "big": 3000000000,
                  "low": -3000000000, "list": [1], "low_ok": -2147483648})");
    hotel::Prefs prefs(file, log);
    EXPECT_EQ(prefs.all(), (std::map<std::string, int>{{"good", 3}, {"low_ok", std::numeric_limits<int>::min()}}));
    ASSERT_EQ(log.errorCount(), 1u);
    // The closing quote matters: 'low' must be found as a skipped key of its own, and low_ok would
    // not match it.
    for (const char* key : {"'text'", "'float'", "'flag'", "'big'", "'low'", "'list'"}) {
        EXPECT_TRUE(log.contains(key)) << key;
    }
}

TEST_F(PrefsTest, AFailedWriteIsLoggedAndKeepsTheValueInMemory) {
    // The second path below needs prefs.json to exist as a regular file, so that it cannot serve
    // as a folder.
    writeFile("{}");
    const fs::path unwritable[] = {dir / "missing" / "prefs.json",  // folder does not exist
                                   file / "prefs.json"};            // parent is a regular file
    for (const auto& path : unwritable) {
        SCOPED_TRACE(path.string());
        log.clear();
        hotel::Prefs prefs(path, log);
        EXPECT_NO_THROW(prefs.setInt("lock1", 1));
        EXPECT_EQ(prefs.getInt("lock1"), 1);
        // One line covers both opening on the bad path and the failed write.
        EXPECT_EQ(log.errorCount(), 1u);
    }
}

TEST_F(PrefsTest, UnreadablePathIsLoggedAndAWriteOverItFailsSafely) {
    fs::create_directory(file);  // a folder where the file should be
    hotel::Prefs prefs(file, log);
    EXPECT_TRUE(prefs.all().empty());
    EXPECT_EQ(log.errorCount(), 1u);
    prefs.setInt("lock1", 4);
    EXPECT_EQ(prefs.getInt("lock1"), 4);
    // Opening gave the first error and the failed write the second.
    EXPECT_EQ(log.errorCount(), 2u);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"});  // no temp file left
}

TEST_F(PrefsTest, DefaultFileLivesInTheUserDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may make the pointer from getenv invalid.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const fs::path path = hotel::defaultPrefsFile();
    // The variable is put back before any check. If it was not set before, it is removed, as an
    // empty value is not the same as none.
    old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(path.filename(), "prefs.json");
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
    // Both paths are made canonical so that links in the temporary folder's path do not matter;
    // rfind from position 0 tests that one string starts with the other.
    EXPECT_EQ(fs::weakly_canonical(path).string().rfind(fs::weakly_canonical(dir).string(), 0), 0u);
}

TEST_F(PrefsTest, AWriteOverAnUnreadableFileKeepsItBesideTheNewOne) {
    const std::string unreadable = R"({"lock":3,"door":1)";  // cut short by a crash of another writer
    writeFile(unreadable);
    hotel::Prefs prefs(file, log);
    EXPECT_EQ(log.errorCount(), 1u);
    // The path is taken before the write, while the unreadable text still lies at the prefs path
    // itself.
    const fs::path aside = prefs.keptAsidePath();
    prefs.setInt("lock", 5);

    EXPECT_EQ(hotel::Prefs(file, log).all(), (std::map<std::string, int>{{"lock", 5}}));
    std::ifstream in(aside, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, unreadable);
    // Neither the write that moved the old text aside nor the reread adds an error to the one from
    // opening.
    EXPECT_EQ(log.errorCount(), 1u);

    // A second unreadable file does not overwrite the first one kept.
    writeFile("not json");
    hotel::Prefs again(file, log);
    again.setInt("lock", 6);
    EXPECT_EQ(fs::file_size(aside), unreadable.size());
    // The three are prefs.json, the first text kept aside and the second one under another name.
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(PrefsTest, TemporaryFilesOfAKilledWriteAreRemovedAtStart) {
    writeFile(R"({"lock": 1})");
    // The first two have the prefs name and six letters or digits after it, and go. keepme1 has
    // seven, and the last belongs to another file name, so both stay.
    for (const char* name : {"prefs.json.a1B2c3", "prefs.json.zzzzzz", "prefs.json.keepme1", "other.Ab12Cd"})
        std::ofstream(dir / name) << "{";
    hotel::Prefs prefs(file, log);
    EXPECT_EQ(prefs.getInt("lock"), 1);
    auto names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other.Ab12Cd", "prefs.json", "prefs.json.keepme1"}));
}

TEST_F(PrefsTest, RepeatedFailedWritesAreLoggedOnce) {
    hotel::Prefs prefs(dir / "missing" / "prefs.json", log);
    for (int i = 0; i < 5; ++i) prefs.setInt("lock" + std::to_string(i), 1);
    EXPECT_EQ(prefs.getInt("lock4"), 1);
    // All five writes fail, yet the log holds a single line, while every value is still kept in
    // memory.
    EXPECT_EQ(log.errorCount(), 1u);
}

}  // namespace
