// Where the desktop consent module keeps the player's answer: consent.json, kept as carefully as the
// prefs (kept_file.h).
#pragma once

#include <filesystem>
#include <optional>

#include "platform/services/kept_file.h"

namespace hotel {

enum class ConsentChoice { Agree, Decline };

const char* consentChoiceName(ConsentChoice choice);  // "agree", "decline"

class ConsentAnswerFile {
public:
    // An empty `file` keeps the answer in memory: on purpose unless `mustKeep`, when that is said once.
    ConsentAnswerFile(std::filesystem::path file, bool mustKeep, Log& log);

    // The answer kept by an earlier run; none when there is none or it cannot be read (logged).
    std::optional<ConsentChoice> read();
    // Keeps the answer; a failure is one log line for the run, and the answer stays for this run.
    void store(ConsentChoice choice);

private:
    KeptFile file_;
    bool mustKeep_;
};

}  // namespace hotel
