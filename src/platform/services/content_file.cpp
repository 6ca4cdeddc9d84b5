/*
 * Reads and parses JSON content files and converts their numbers with range checks. Problems come
 * back as text or an empty optional instead of an exception.
 */
#include "platform/services/content_file.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace hotel {

std::string parseContent(const std::string& text, nlohmann::json& out) {
    try {
        out = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number out of a double's range (1e400) is refused here too.
        return std::string("not valid JSON: ") + e.what();
    }
    return "";
}

std::optional<int> wholeNumberIn(const nlohmann::json& j, int lo, int hi) {
    // Tested first because a value above the int64 range would wrap if read as signed. A negative
    // 'hi' is ruled out before its cast, which would make it huge.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (hi >= 0 && v <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(v) >= lo) return static_cast<int>(v);
        return std::nullopt;
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> finiteFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // Checked before the cast, which is undefined out of range: 1e39 exceeds a float's maximum of
    // about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// One pass keeps the added '~' from being escaped again: "a/b~c" becomes "a~1b~0c".
std::string escapePointerKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string readContentFile(const std::filesystem::path& file, nlohmann::json& out) {
    const FileRead read = readGuarded(file, kMaxContentFileBytes);
    if (!read.ok()) return "cannot read the file: " + read.error;
    return parseContent(read.bytes, out);
}

}  // namespace hotel
