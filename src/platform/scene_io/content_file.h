// Reads one JSON file of the game's content (scenes, templates, physics and settings) within stated limits,
// so a file that is endless, huge or holds numbers no double can carry is a clear error, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace hotel {

// Far above any scene of the game (the hotel is about 200 KB), far below what would hurt to hold.
inline constexpr std::uintmax_t kMaxContentFileBytes = 8u * 1024 * 1024;

// Reads and parses `file` (comments allowed) into `out`. Returns "" on success, else why not.
std::string readContentFile(const std::filesystem::path& file, nlohmann::json& out);

// Parses JSON text (comments allowed) into `out`; returns "" or why not.
std::string parseContent(const std::string& text, nlohmann::json& out);

}  // namespace hotel
