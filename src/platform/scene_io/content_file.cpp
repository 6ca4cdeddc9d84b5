/*
 * Reads a content file through a row of checks before parsing it; the first failure comes back as
 * text, and empty text means success. Two number readers give an int or a float only when the
 * value fits, and a helper escapes keys for JSON pointers.
 */
#include "platform/scene_io/content_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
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
    // Unsigned numbers are compared as such: 18446744073709551615 read as signed would be -1 and
    // could pass for in range. A negative `hi` is ruled out before its cast would make it huge.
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
    // Compared as a double, since narrowing a value beyond float's range is undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// One pass over the key, so the tildes it writes are not escaped again: "a/b~c" becomes "a~1b~0c".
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
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return "cannot read the file: it is not there";
    // A link to a device or a pipe could be endless; content is always a plain file.
    if (!std::filesystem::is_regular_file(status)) return "cannot read the file: it is not a plain file";
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot read the file: " + ec.message();
    if (size > kMaxContentFileBytes)
        return "the file is " + std::to_string(size) + " bytes; content files are at most " +
               std::to_string(kMaxContentFileBytes);
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read the file";
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    // Bounded even if the file grows while it is read.
    std::istreambuf_iterator<char> it(in), end;
    // May take one byte more than the limit, which is how the check below tells a file that grew.
    for (; it != end && text.size() <= kMaxContentFileBytes; ++it) text.push_back(*it);
    if (text.size() > kMaxContentFileBytes) return "the file grew past the content size limit while being read";
    if (in.bad()) return "cannot read the file";
    return parseContent(text, out);
}

}  // namespace hotel
