// A small file the game keeps for the player (the prefs, the consent answer, the parents' choices), kept
// with care: read through the guarded reader, written whole (whole_file.h), the temporaries of a killed
// write cleared at start, a file it cannot read set aside before the first write over it (renamed, never
// deleted), and a write that fails said once in the log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/log.h"

namespace hotel {

class KeptFile {
public:
    // `what` starts its log lines ("prefs", "consent"). Clears the temporaries a killed write left.
    KeptFile(std::filesystem::path file, std::string what, Log& log);

    // The file's text; none when it is not there (a first run) or cannot be read. A file that cannot be
    // read is logged as "<what>: <file>: cannot read (<why>); <otherwise>" and set aside at the first write.
    std::optional<std::string> read(const std::string& otherwise);
    // The caller found the text it read unusable (not JSON, not an object): logged as
    // "<what>: <file>: <why>; <otherwise>", and set aside at the first write like an unreadable one.
    void unusable(const std::string& why, const std::string& otherwise);

    // Replaces the file with `bytes`. False when it could not be kept; said once a run, as
    // "<what>: <file>: <why>; <otherwise>".
    bool write(std::string_view bytes, const std::string& otherwise);
    // Logs a failure of the caller's own (once a run, shared with write's).
    void failed(const std::string& message);

    // Where a file it cannot read is moved before the first write over it.
    std::filesystem::path keptAsidePath() const;
    const std::filesystem::path& file() const { return file_; }

private:
    void removeStaleTemporaries() const;
    bool moveUnreadableAside(const std::string& otherwise);
    std::string where() const { return what_ + ": " + (file_.empty() ? std::string() : file_.string() + ": "); }

    std::filesystem::path file_;
    std::string what_;
    Log& log_;
    bool unreadable_ = false;  // there, but not read whole or not usable
    bool failureLogged_ = false;
    bool readEmpty_ = false;
};

}  // namespace hotel
