// Scripted input for `./hotel run --input FILE`: the event language and its parser
// (docs/scripted-input.md describes the language).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hotel {

// Where an event happens: a point in reference pixels (1440 x 720, origin top left, y down),
// or the name or path of a scene object, looked up when its line runs.
struct Target {
    enum Kind { Point, Name } kind = Point;
    double x = 0;
    double y = 0;
    std::string name;
};

struct Step {
    enum Kind { Wait, Tap, Drag, Down, Move, Up, KeyBack } kind = Wait;
    int line = 0;         // 1-based line of the script
    Target from;          // tap, down, move, up, and where a drag starts
    Target to;            // where a drag ends
    double seconds = 0;   // wait and drag

    // Whole frames of 1/60 s that `seconds` lasts, rounded up; 0 for events without a duration.
    int frames() const;
    // The frames the step takes as it plays: a tap's down and up, a drag's down, moves and up.
    long long playedFrames() const;
};

struct Script {
    std::vector<Step> steps;
    std::string file;
};

// what() is exactly "file:line: message"; line 0 means the file as a whole.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::string file, int line, std::string message);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& message() const { return message_; }

private:
    std::string file_;
    int line_;
    std::string message_;
};

inline constexpr double kScriptScreenWidth = 1440;
inline constexpr double kScriptScreenHeight = 720;
inline constexpr int kScriptFramesPerSecond = 60;
// A scripted run plays at most a day of game time: its script and its --seconds.
inline constexpr double kMaxRunSeconds = 24 * 60 * 60;

// Throws ScriptError at the first line that does not parse.
Script parseScript(std::string_view text, std::string fileName);
// Throws ScriptError "file:0: cannot read..." when the file cannot be read.
Script loadScript(const std::filesystem::path& file);
// The script of a command's --input (none given: an empty script), or nothing after its error was said
// on `err`.
std::optional<Script> loadInputScript(const std::optional<std::filesystem::path>& file, std::ostream& err);

}  // namespace hotel
