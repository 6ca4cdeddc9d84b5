// Stored preferences: integers by text key in a JSON file, each write replacing the file atomically.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/services/log.h"

namespace hotel {

class Prefs {
public:
    // Reads the file once. A missing file is a first run; a corrupt or unreadable one is logged
    // and read as empty, and the next write replaces it.
    Prefs(std::filesystem::path file, Log& log);

    int getInt(const std::string& key, int fallback = 0) const;
    bool has(const std::string& key) const;
    std::map<std::string, int> all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // Stores the value and rewrites the file. A failed write is logged; the value is kept in memory.
    void setInt(const std::string& key, int value);

private:
    void load();
    void save() const;

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int> values_;
};

// "prefs.json" in the user's data folder for the game (created if needed); empty when the
// platform offers no such folder.
std::filesystem::path defaultPrefsFile();

}  // namespace hotel
