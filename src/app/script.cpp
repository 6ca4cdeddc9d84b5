// The scripted-input parser: one event per line, failing with file:line: message.
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace hotel {

namespace {

// Quoting takes away a word's special meaning: is() matches only bare tokens, so `tap "->"` aims
// at an object named ->, while a bare -> is the arrow of a drag. shown() puts the quotes back for
// error messages.
struct Token {
    std::string text;
    bool quoted = false;

    std::string shown() const { return quoted ? '"' + text + '"' : text; }
    bool is(std::string_view word) const { return !quoted && text == word; }
};

// The '\r' lets lines that end in CR LF parse, since parseScript splits only at '\n' and leaves
// the '\r' on the line.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One line being parsed: its tokens, a cursor, and where to point an error.
class Line {
public:
    // Keeps a reference to `file`, so that string must outlive the line. Tokenizing happens here,
    // so the constructor itself can throw ScriptError.
    Line(const std::string& file, int number, std::string_view text) : file_(file), number_(number) {
        tokenize(text);
    }

    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(file_, number_, message); }
    bool empty() const { return tokens_.empty(); }
    bool atEnd() const { return next_ >= tokens_.size(); }
    const Token* peek() const { return atEnd() ? nullptr : &tokens_[next_]; }
    // Does not check for the end: callers peek first, or know the line is not empty. The tokens do
    // not change after construction, so the reference stays good while the line lives.
    const Token& take() { return tokens_[next_++]; }

private:
    // Outside quotes a # starts a comment even in the middle of a word: `tap Door#2` gives the
    // tokens tap and Door. Quoted text has no escapes, so a name cannot hold a double quote.
    void tokenize(std::string_view text) {
        std::size_t i = 0;
        while (true) {
            while (i < text.size() && isSpace(text[i])) ++i;
            if (i == text.size() || text[i] == '#') return;
            if (text[i] == '"') {
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos) fail("unterminated quote");
                Token token{std::string(text.substr(i + 1, close - i - 1)), true};
                i = close + 1;
                if (i < text.size() && !isSpace(text[i]) && text[i] != '#') {
                    fail("missing space after " + token.shown());
                }
                tokens_.push_back(std::move(token));
                continue;
            }
            const std::size_t start = i;
            while (i < text.size() && !isSpace(text[i]) && text[i] != '#') ++i;
            Token token{std::string(text.substr(start, i - start)), false};
            if (token.text.find('"') != std::string::npos) fail("stray quote in '" + token.text + "'");
            tokens_.push_back(std::move(token));
        }
    }

    const std::string& file_;
    int number_;
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
};

// A plain decimal with an optional minus sign: no exponent, no inf or nan.
std::optional<double> decimal(const Token& token) {
    if (token.quoted) return std::nullopt;
    std::string_view s = token.text;
    // The scan decides the format, because from_chars alone would also take 1e5, inf and nan. It
    // lets through -3, .5 and 2.5 but not +3; a lone minus or point fails at the digit count.
    std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

double number(Line& line, const Token& token) {
    const auto value = decimal(token);
    if (!value) line.fail("bad number '" + token.shown() + "'");
    return *value;
}

// A bare token starting like a number is a coordinate; a name that starts so must be quoted.
bool looksNumeric(const Token& token) {
    // A leading + counts too, so +5 is reported as a bad number and not looked up as a name.
    // `4thDoor` fails the same way unless it is quoted.
    if (token.quoted || token.text.empty()) return false;
    const char c = token.text[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// Takes one token for a name and two for a point. The arrow is checked for before each, since ->
// starts with a minus and would otherwise be reported as a bad number: `drag 100 -> 200 300 1`
// says that y is missing after 100.
Target target(Line& line, const std::string& after) {
    const Token* first = line.peek();
    if (!first || first->is("->")) line.fail("missing target after '" + after + "'");
    const Token& token = line.take();
    if (token.quoted) {
        if (token.text.empty()) line.fail("empty name \"\"");
        return {Target::Name, 0, 0, token.text};
    }
    if (!looksNumeric(token)) return {Target::Name, 0, 0, token.text};

    const double x = number(line, token);
    const Token* second = line.peek();
    if (!second || second->is("->")) line.fail("missing y coordinate after '" + token.text + "'");
    const Token& yToken = line.take();
    const double y = number(line, yToken);
    if (x < 0 || x > kScriptScreenWidth || y < 0 || y > kScriptScreenHeight) {
        line.fail("point outside the 1440 x 720 screen: " + token.text + " " + yToken.text);
    }
    return {Target::Point, x, y, {}};
}

double seconds(Line& line, const std::string& missing) {
    const Token* token = line.peek();
    if (!token) line.fail(missing);
    const double s = number(line, line.take());
    if (s > kMaxRunSeconds) line.fail("longer than a day of game time (at most 86400 seconds)");
    return s;
}

// The line must hold at least one token, since the command is taken unchecked.
Step parseLine(Line& line, int lineNumber) {
    Step step;
    step.line = lineNumber;
    const Token& command = line.take();
    if (command.is("wait")) {
        step.kind = Step::Wait;
        step.seconds = seconds(line, "missing seconds after 'wait'");
        if (step.seconds < 0) line.fail("wait time must not be negative");
    } else if (command.is("tap") || command.is("down") || command.is("move") || command.is("up")) {
        step.kind = command.is("tap")    ? Step::Tap
                    : command.is("down") ? Step::Down
                    : command.is("move") ? Step::Move
                                         : Step::Up;
        step.from = target(line, command.text);
    } else if (command.is("drag")) {
        step.kind = Step::Drag;
        step.from = target(line, "drag");
        const Token* arrow = line.peek();
        if (!arrow || !arrow->is("->")) {
            // In `drag A->B 1` the tokenizer makes A->B one name, so the arrow is found inside it
            // and the message can give the cause.
            const bool joined = step.from.kind == Target::Name && step.from.name.find("->") != std::string::npos;
            line.fail(joined ? "missing '->' (put spaces around it)" : "missing '->' after the first target");
        }
        line.take();
        step.to = target(line, "->");
        step.seconds = seconds(line, "missing seconds after the drag target");
        if (step.seconds <= 0) line.fail("drag time must be more than 0 seconds");
    } else if (command.is("key")) {
        step.kind = Step::KeyBack;
        const Token* key = line.peek();
        if (!key) line.fail("missing key after 'key'");
        if (!key->is("back")) line.fail("unknown key '" + key->shown() + "' (only 'back')");
        line.take();
    } else {
        line.fail("unknown command '" + command.shown() + "'");
    }
    if (const Token* extra = line.peek()) line.fail("extra text after the event: '" + extra->shown() + "'");
    return step;
}

}  // namespace

int Step::frames() const {
    // The small amount taken off keeps a product that rounding left just above a whole number from
    // costing one more frame. 0.5 s gives 30 frames; 0.51 s gives 30.6 and so 31.
    const double frames = std::ceil(seconds * kScriptFramesPerSecond - 1e-9);
    // Written this way round so that NaN gives 0 as well.
    if (!(frames > 0)) return 0;
    // Converting a double that does not fit an int is undefined, so it is capped first.
    if (frames >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(frames);
}

long long Step::playedFrames() const {
    switch (kind) {
        case Wait: return frames();
        case Tap: return 2;
        // A drag has at least one move between its down and up. 0.5 s makes 30 + 2 = 32 frames;
        // the sum is long long because frames() can be INT_MAX.
        case Drag: return std::max(1, frames()) + 2LL;
        default: return 1;
    }
}

// The base is built before the members, so the text is put together before `file` and `message`
// are moved from.
ScriptError::ScriptError(std::string file, int line, std::string message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

Script parseScript(std::string_view text, std::string fileName) {
    Script script;
    script.file = std::move(fileName);
    // Editors may save text with a UTF-8 mark first; UTF-16 (a mark of FF FE or FE FF, or zero bytes) is
    // another encoding and is refused as such.
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    // Must go before the first line is split off, or the mark would stick to its command and make
    // it unknown.
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
        text.find('\0') != std::string_view::npos)
        throw ScriptError(script.file, 1, "the file is UTF-16 (or holds zero bytes); scripts are UTF-8 text");
    constexpr long long kMaxFrames = static_cast<long long>(kMaxRunSeconds) * kScriptFramesPerSecond;
    long long frames = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view lineText = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        Line line(script.file, lineNumber, lineText);
        if (line.empty()) continue;
        script.steps.push_back(parseLine(line, lineNumber));
        // Testing the sum after each step blames the line that crosses the limit. The limit is
        // 86400 x 60 = 5184000 frames: a wait of a full day just fits, while a drag that long has
        // 2 frames too many.
        frames += script.steps.back().playedFrames();
        if (frames > kMaxFrames) line.fail("the script runs past a day of game time (86400 seconds)");
    }
    return script;
}

Script loadScript(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    const auto type = std::filesystem::status(file, ec).type();
    if (type == std::filesystem::file_type::not_found) throw ScriptError(name, 0, "cannot read: no such file");
    if (type != std::filesystem::file_type::regular) throw ScriptError(name, 0, "cannot read: not a regular file");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // For an empty file this sets the fail bit on `text`, not on `in`, so the check below passes
    // and the file parses to a script with no steps.
    if (in) text << in.rdbuf();
    if (!in) throw ScriptError(name, 0, "cannot read");
    return parseScript(text.str(), name);
}

std::optional<Script> loadInputScript(const std::optional<std::filesystem::path>& file, std::ostream& err) {
    if (!file) return Script{};
    try {
        return loadScript(*file);
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return std::nullopt;
    }
}

}  // namespace hotel
