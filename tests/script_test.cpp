// The scripted-input parser: every event form, and the exact message for each malformed line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/script.h"

using hotel::Step;
using hotel::Target;

namespace {

// Also expects an empty name, so a target cannot be a point and still carry the text it was read
// from.
void expectPoint(const Target& t, double x, double y) {
    EXPECT_EQ(t.kind, Target::Point);
    EXPECT_DOUBLE_EQ(t.x, x);
    EXPECT_DOUBLE_EQ(t.y, y);
    EXPECT_EQ(t.name, "");
}

// Leaves x and y unchecked, since the kind says that the name is what counts.
void expectName(const Target& t, const std::string& name) {
    EXPECT_EQ(t.kind, Target::Name);
    EXPECT_EQ(t.name, name);
}

}  // namespace

// One text holds the forms together with the awkward spacing around them: a tab in front, a
// Windows line end, a number written as .1, comments with and without a space before them, and a
// last line without a newline.
TEST(Script, ParsesEveryEventForm) {
    const char* text =
        "# walk into the lobby\n"
        "\n"
        "wait 0.5\n"
        "tap playButton            # a bare name\n"
        "tap \"lampButton (1)\"\n"
        "tap 720 360\n"
        "\ttap panel3/roombtn\r\n"
        "drag \"Canvas/grid/char 2\" -> 100.5 200 1.25\n"
        "drag 0 0 -> 1440 720 .1\n"
        "down 10 20#no space needed\n"
        "move \"a # b\"\n"
        "up room1\n"
        "key back   # trailing comment\n"
        "wait 0";
    // The second argument is only a label here; no file of that name is opened.
    const hotel::Script script = hotel::parseScript(text, "lobby.txt");
    EXPECT_EQ(script.file, "lobby.txt");
    // Fourteen lines give twelve steps, as the comment and the empty line make none. The test
    // stops on a wrong count because the steps are indexed below.
    ASSERT_EQ(script.steps.size(), 12u);
    const auto& s = script.steps;

    EXPECT_EQ(s[0].kind, Step::Wait);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_DOUBLE_EQ(s[0].seconds, 0.5);
    // Sixty frames make a second: 0.5 * 60 = 30.
    EXPECT_EQ(s[0].frames(), 30);

    EXPECT_EQ(s[1].kind, Step::Tap);
    EXPECT_EQ(s[1].line, 4);
    expectName(s[1].from, "playButton");

    EXPECT_EQ(s[2].kind, Step::Tap);
    // The quotes let the name hold a space and are not part of it.
    expectName(s[2].from, "lampButton (1)");

    EXPECT_EQ(s[3].kind, Step::Tap);
    expectPoint(s[3].from, 720, 360);

    EXPECT_EQ(s[4].kind, Step::Tap);
    EXPECT_EQ(s[4].line, 7);
    // Neither the tab before the command nor the carriage return after the name may end up in the
    // target.
    expectName(s[4].from, "panel3/roombtn");

    EXPECT_EQ(s[5].kind, Step::Drag);
    expectName(s[5].from, "Canvas/grid/char 2");
    expectPoint(s[5].to, 100.5, 200);
    EXPECT_DOUBLE_EQ(s[5].seconds, 1.25);
    EXPECT_EQ(s[5].frames(), 75);

    EXPECT_EQ(s[6].kind, Step::Drag);
    expectPoint(s[6].from, 0, 0);
    // The far corner, 1440 by 720, still counts as on the screen; the table of malformed lines
    // refuses 1441 and 720.5.
    expectPoint(s[6].to, 1440, 720);
    EXPECT_EQ(s[6].frames(), 6);

    EXPECT_EQ(s[7].kind, Step::Down);
    // The # ends the number directly, without a space between them.
    expectPoint(s[7].from, 10, 20);

    EXPECT_EQ(s[8].kind, Step::Move);
    // Inside quotes a # is part of the name and starts no comment.
    expectName(s[8].from, "a # b");

    EXPECT_EQ(s[9].kind, Step::Up);
    expectName(s[9].from, "room1");

    EXPECT_EQ(s[10].kind, Step::KeyBack);
    EXPECT_EQ(s[10].line, 13);

    EXPECT_EQ(s[11].kind, Step::Wait);
    EXPECT_EQ(s[11].line, 14);
    // A wait of 0 is a valid step that takes no frames, whereas a drag of 0 seconds is refused.
    EXPECT_EQ(s[11].frames(), 0);
}

// Rounding up means that a wait is never shorter than asked: 0.001 * 60 = 0.06 becomes 1 frame,
// and 1.001 * 60 = 60.06 becomes 61. Times that fit exactly must not gain a frame: 2.25 * 60 =
// 135.
TEST(Script, WaitRoundsUpToWholeFrames) {
    const struct {
        const char* seconds;
        int frames;
    } cases[] = {{"0", 0}, {"0.001", 1}, {"0.01", 1}, {"1", 60}, {"2.25", 135}, {"1.001", 61}, {"0.1", 6}};
    for (const auto& c : cases) {
        const auto script = hotel::parseScript(std::string("wait ") + c.seconds, "w");
        EXPECT_EQ(script.steps.at(0).frames(), c.frames) << c.seconds;
    }
    const auto day = hotel::parseScript("wait 86400", "w");  // the longest a run may play
    EXPECT_EQ(day.steps.at(0).frames(), 86400 * 60);
}

// The UTF-8 mark must not become part of the first command, or "wait" would be unknown.
TEST(Script, AUtf8MarkIsSkippedAndUtf16IsRefused) {
    const auto marked = hotel::parseScript("\xEF\xBB\xBFwait 1\ntap a\n", "s.txt");
    ASSERT_EQ(marked.steps.size(), 2u);
    EXPECT_EQ(marked.steps[0].kind, hotel::Step::Wait);
    // The first two are built from plain literals, which end at the first zero byte, so they are
    // known by their leading mark alone. The third has no mark and is given its length, 8, to keep
    // its zeros; those are what give it away.
    const std::string utf16[] = {"\xFF\xFEw\0a\0", "\xFE\xFF\0w\0a", std::string("w\0a\0i\0t\0", 8)};
    for (const auto& text : utf16) {
        try {
            hotel::parseScript(text, "s.txt");
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the next text.
            ADD_FAILURE() << "accepted UTF-16";
        } catch (const hotel::ScriptError& e) {
            EXPECT_STREQ(e.what(), "s.txt:1: the file is UTF-16 (or holds zero bytes); scripts are UTF-8 text");
        }
    }
}

TEST(Script, MalformedLinesReportFileLineAndMessage) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 1 2", "s.txt:1: unknown command 'jump'"},
        {"Tap playButton", "s.txt:1: unknown command 'Tap'"},
        {"\"tap\" x", "s.txt:1: unknown command '\"tap\"'"},
        {"wait 1\n# note\n\ntap", "s.txt:4: missing target after 'tap'"},
        {"tap   # nothing", "s.txt:1: missing target after 'tap'"},
        {"down", "s.txt:1: missing target after 'down'"},
        {"wait", "s.txt:1: missing seconds after 'wait'"},
        {"wait abc", "s.txt:1: bad number 'abc'"},
        {"wait 1e3", "s.txt:1: bad number '1e3'"},
        {"wait inf", "s.txt:1: bad number 'inf'"},
        {"wait 1.2.3", "s.txt:1: bad number '1.2.3'"},
        {"wait \"1\"", "s.txt:1: bad number '\"1\"'"},
        {"wait -1", "s.txt:1: wait time must not be negative"},
        {"tap 10", "s.txt:1: missing y coordinate after '10'"},
        {"tap 10 y", "s.txt:1: bad number 'y'"},
        {"tap 3dButton", "s.txt:1: bad number '3dButton'"},
        {"tap +5 10", "s.txt:1: bad number '+5'"},
        {"tap 1441 10", "s.txt:1: point outside the 1440 x 720 screen: 1441 10"},
        {"tap 10 720.5", "s.txt:1: point outside the 1440 x 720 screen: 10 720.5"},
        {"move -1 0", "s.txt:1: point outside the 1440 x 720 screen: -1 0"},
        {"tap \"lampButton (1)", "s.txt:1: unterminated quote"},
        {"tap \"lamp\"Button", "s.txt:1: missing space after \"lamp\""},
        {"tap lamp\"Button\"", "s.txt:1: stray quote in 'lamp\"Button\"'"},
        {"tap \"\"", "s.txt:1: empty name \"\""},
        {"drag a b 1", "s.txt:1: missing '->' after the first target"},
        {"drag a->b 1", "s.txt:1: missing '->' (put spaces around it)"},
        {"drag 10 10", "s.txt:1: missing '->' after the first target"},
        {"drag -> b 1", "s.txt:1: missing target after 'drag'"},
        {"drag 10 -> b 1", "s.txt:1: missing y coordinate after '10'"},
        {"drag a ->", "s.txt:1: missing target after '->'"},
        {"drag a -> b", "s.txt:1: missing seconds after the drag target"},
        {"drag a -> b 0", "s.txt:1: drag time must be more than 0 seconds"},
        {"drag a -> 10 10 x", "s.txt:1: bad number 'x'"},
        {"key", "s.txt:1: missing key after 'key'"},
        {"key escape", "s.txt:1: unknown key 'escape' (only 'back')"},
        {"tap a b", "s.txt:1: extra text after the event: 'b'"},
        {"tap 10 10 10", "s.txt:1: extra text after the event: '10'"},
        {"wait 1 s", "s.txt:1: extra text after the event: 's'"},
        {"drag a -> b 1 2", "s.txt:1: extra text after the event: '2'"},
        {"key back now", "s.txt:1: extra text after the event: 'now'"},
        {"tap \"a\" \"b\"", "s.txt:1: extra text after the event: '\"b\"'"},
        {"wait 1000000000", "s.txt:1: longer than a day of game time (at most 86400 seconds)"},
        {"drag a -> b 86401", "s.txt:1: longer than a day of game time (at most 86400 seconds)"},
        {"wait 86400\ntap a", "s.txt:2: the script runs past a day of game time (86400 seconds)"},
        {"\xEF\xBB\xBFjump", "s.txt:1: unknown command 'jump'"},
    };
    for (const auto& c : cases) {
        try {
            hotel::parseScript(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const hotel::ScriptError& e) {
            // The script text is added to the output, since many rows share nearly the same
            // message.
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
    }
}

TEST(Script, LoadsAFileAndNamesItInErrors) {
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a changeable
    // string and is read as a path only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "hotel-script-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const auto good = dir / "good.txt";
    const auto bad = dir / "bad.txt";
    std::ofstream(good) << "wait 1\ntap playButton\n";
    std::ofstream(bad) << "wait 1\n\nbounce\n";

    const auto script = hotel::loadScript(good);
    // The path given to loadScript becomes the label that its errors start with.
    EXPECT_EQ(script.file, good.string());
    EXPECT_EQ(script.steps.size(), 2u);

    const struct {
        std::filesystem::path path;
        std::string error;
    } failures[] = {
        {bad, bad.string() + ":3: unknown command 'bounce'"},
        {dir / "missing.txt", (dir / "missing.txt").string() + ":0: cannot read: no such file"},
        {dir, dir.string() + ":0: cannot read: not a regular file"},
    };
    for (const auto& f : failures) {
        try {
            hotel::loadScript(f.path);
            ADD_FAILURE() << "loaded " << f.path;
        } catch (const hotel::ScriptError& e) {
            // Comparing with a std::string compares the text, not the pointers.
            EXPECT_EQ(e.what(), f.error);
        }
    }
    std::filesystem::remove_all(dir);
}
