// content/settings.json: the game's settings that belong to no scene. Each known key has one kind.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace hotel {

// Reads the settings file into `texts` (its text settings). A missing file is no settings; every other
// problem (unreadable, not JSON, an unknown key, a wrong kind) is one "file:/pointer: message" in `errors`.
// Text values under keys not known yet are kept, so a setting still works while it waits for its entry.
void readSettings(const std::filesystem::path& file, std::map<std::string, std::string>& texts,
                  std::vector<std::string>& errors);

}  // namespace hotel
