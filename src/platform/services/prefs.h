// Stored preferences: integers by text key in a JSON file, each write replacing the file atomically.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/services/kept_file.h"
#include "platform/services/log.h"

namespace hotel {

class Prefs {
public:
    // Reads the file once. A missing file is a first run; a corrupt or unreadable one is logged and
    // read as empty, and the next write first moves it aside (renamed, never deleted) so that nothing
    // unlocked is lost to a file we merely failed to read. Temporary files of a write that was killed
    // are removed here.
    Prefs(std::filesystem::path file, Log& log);

    int getInt(const std::string& key, int fallback = 0) const;
    bool has(const std::string& key) const;
    std::map<std::string, int> all() const { return values_; }
    const std::filesystem::path& file() const { return file_.file(); }

    // Stores the value and rewrites the file. A failed write is logged once; the value is kept in memory.
    void setInt(const std::string& key, int value);

    // Where an unreadable file is moved before the first write over it.
    std::filesystem::path keptAsidePath() const;

private:
    void load();
    void save();

    KeptFile file_;
    Log& log_;
    std::map<std::string, int> values_;
};

// "prefs.json" in the user's data folder for the game (created if needed); empty when the
// platform offers no such folder.
std::filesystem::path defaultPrefsFile();

}  // namespace hotel
