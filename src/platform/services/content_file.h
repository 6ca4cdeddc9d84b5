// Reads one JSON file of the game's content (scenes, templates, physics and settings) within stated limits,
// so a file that is endless, huge or holds numbers no double can carry is a clear error, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/guarded_read.h"

namespace hotel {

// Reads (through the guarded reader) and parses `file` (comments allowed) into `out`. Returns "" on
// success, else why not.
std::string readContentFile(const std::filesystem::path& file, nlohmann::json& out);

// Parses JSON text (comments allowed) into `out`; returns "" or why not.
std::string parseContent(const std::string& text, nlohmann::json& out);

// A whole number within lo..hi, compared as read, so that 4294967301 is refused rather than wrapped.
std::optional<int> wholeNumberIn(const nlohmann::json& j, int lo, int hi);
// A number that a float holds (a double such as 1e300 would become infinity).
std::optional<float> finiteFloat(const nlohmann::json& j);

// A JSON object key as a pointer step ("~" and "/" escaped).
std::string escapePointerKey(const std::string& key);

}  // namespace hotel
