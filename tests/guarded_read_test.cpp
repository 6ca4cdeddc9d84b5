// The one reader of every file: a table of hostile files (kinds, sizes, loops), each a clear line.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/services/guarded_read.h"

namespace hotel {
namespace {

namespace fs = std::filesystem;

// Builds one awkward file system entry per table row, reads it through readGuarded with a small
// limit, and compares the kind found and the error text with the row. The fixture gives each case
// an empty folder, a maker function fills it, and the test checks that guardedProblem gives the
// same verdict as the full read. A separate test checks that the bytes of an accepted file arrive
// unchanged.
struct HostileFile {
    const char* name;
    // Creates the entry at the given path; helpers it needs, such as a link's target, go beside it
    // in the same folder.
    void (*make)(const fs::path& at);
    FoundKind found;
    const char* error;  // "" when read whole
};

// GoogleTest finds this by argument type and prints the case's name in failures; without it the
// struct would show as raw bytes.
void PrintTo(const HostileFile& h, std::ostream* os) { *os << h.name; }

constexpr std::uintmax_t kLimit = 64;

void plain(const fs::path& at) { std::ofstream(at) << "{\"a\": 1}"; }
// The braces matter: with parentheses this statement would declare a variable called "at" instead
// of opening the file.
void empty(const fs::path& at) { std::ofstream{at}; }
// Exactly 64 bytes must still be read whole, and the next maker's 65 must be refused, so the limit
// is inclusive.
void atTheLimit(const fs::path& at) { std::ofstream(at) << std::string(kLimit, 'x'); }
void overTheLimit(const fs::path& at) { std::ofstream(at) << std::string(kLimit + 1, 'x'); }
void folder(const fs::path& at) { fs::create_directories(at); }
// No process ever opens the writing end, so an ordinary blocking open for reading would wait
// without end.
void fifo(const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }
// This device never reaches an end of file, so reading until the end would not stop.
void devZero(const fs::path& at) { fs::create_symlink("/dev/zero", at); }
// A relative target is resolved from the link's own folder, where nothing called "gone" is made.
void dangling(const fs::path& at) { fs::create_symlink("gone", at); }
void selfLink(const fs::path& at) { fs::create_symlink(at.filename(), at); }
// "file" points to "other" and "other" points back to "file", so following them never arrives
// anywhere.
void loopOfTwo(const fs::path& at) {
    fs::create_symlink("other", at);
    fs::create_symlink(at.filename(), at.parent_path() / "other");
}
void linkToPlain(const fs::path& at) {
    plain(at.parent_path() / "real");
    fs::create_symlink("real", at);
}
void linkToFolder(const fs::path& at) {
    fs::create_directories(at.parent_path() / "dir");
    fs::create_symlink("dir", at);
}
void nothing(const fs::path&) {}

class GuardedRead : public ::testing::TestWithParam<HostileFile> {
protected:
    fs::path dir = fs::temp_directory_path() / ("hotel-guarded-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // remove_all deletes links themselves and does not follow them, so the device behind devZero
    // is not touched.
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(GuardedRead, SaysWhatItFoundAndNeverBlocksOrReadsPastTheLimit) {
    const auto& c = GetParam();
    const fs::path file = dir / "file";
    c.make(file);
    const auto started = std::chrono::steady_clock::now();
    const FileRead r = readGuarded(file, kLimit);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));  // a FIFO once hung for good
    EXPECT_EQ(r.found, c.found);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(guardedProblem(file, kLimit), c.error);
    // A refused file must leave no partial bytes that a caller could take for content.
    if (r.ok()) EXPECT_LE(r.bytes.size(), kLimit);
    else EXPECT_TRUE(r.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardedRead,
    ::testing::Values(
        HostileFile{"plain", plain, FoundKind::PlainFile, ""},
        HostileFile{"empty", empty, FoundKind::PlainFile, ""},
        HostileFile{"atTheLimit", atTheLimit, FoundKind::PlainFile, ""},
        HostileFile{"overTheLimit", overTheLimit, FoundKind::PlainFile,
                    "it is 65 bytes, more than the 64 such a file may hold"},
        HostileFile{"linkToPlain", linkToPlain, FoundKind::PlainFile, ""},
        HostileFile{"folder", folder, FoundKind::Folder, "it is a folder, not a plain file"},
        HostileFile{"linkToFolder", linkToFolder, FoundKind::Folder, "it is a folder, not a plain file"},
        HostileFile{"fifo", fifo, FoundKind::Fifo, "it is a FIFO, not a plain file"},
        HostileFile{"devZero", devZero, FoundKind::CharacterDevice, "it is a character device, not a plain file"},
        HostileFile{"dangling", dangling, FoundKind::DanglingLink, "it is a link to nothing, not a plain file"},
        HostileFile{"selfLink", selfLink, FoundKind::LinkLoop, "it is a loop of links, not a plain file"},
        HostileFile{"loopOfTwo", loopOfTwo, FoundKind::LinkLoop, "it is a loop of links, not a plain file"},
        HostileFile{"nothing", nothing, FoundKind::Nothing, "it is not there"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GuardedReadBytes, AreTheFileWhole) {
    const fs::path file = fs::temp_directory_path() / ("hotel-guarded-bytes-" + std::to_string(::getpid()));
    // The length is given because the text holds a zero byte, where the plain constructor would
    // stop after 9 characters. The 18 counts 17 written bytes and the literal's closing zero.
    const std::string text("line one\n\0binary\xff", 18);
    std::ofstream(file, std::ios::binary) << text;
    const FileRead r = readGuarded(file, 1024);
    fs::remove(file);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.bytes, text);
}

}  // namespace
}  // namespace hotel
