/*
 * Turns the player's choice into a small JSON object and back, leaving file access and its log
 * lines to KeptFile. The names from consentChoiceName serve both directions, so changing one makes
 * answers kept by earlier runs unreadable.
 */
#include "platform/ads/consent_answer_file.h"
#include "platform/services/log.h"

#include <nlohmann/json.hpp>

namespace hotel {

namespace {
constexpr const char* kAskAgain = "the form is asked again";
constexpr const char* kThisRunOnly = "the answer is kept for this run only";
}  // namespace

const char* consentChoiceName(ConsentChoice c) { return c == ConsentChoice::Agree ? "agree" : "decline"; }

ConsentAnswerFile::ConsentAnswerFile(std::filesystem::path file, bool mustKeep, Log& log)
    : file_(std::move(file), "consent", log), mustKeep_(mustKeep) {}

std::optional<ConsentChoice> ConsentAnswerFile::read() {
    const std::optional<std::string> text = file_.read(kAskAgain);
    if (!text) return std::nullopt;
    // With exceptions off, broken text gives a discarded value, which is not an object and so ends
    // below as a missing answer. Comments in the file are allowed.
    const auto json = nlohmann::json::parse(*text, nullptr, false, true);
    const nlohmann::json answer = json.is_object() ? json.value("answer", nlohmann::json()) : nlohmann::json();
    for (ConsentChoice c : {ConsentChoice::Agree, ConsentChoice::Decline})
        if (answer.is_string() && answer.get<std::string>() == consentChoiceName(c)) return c;
    file_.unusable("no answer in it", kAskAgain);
    return std::nullopt;
}

void ConsentAnswerFile::store(ConsentChoice choice) {
    // With mustKeep_ an empty path still goes on to write, so that KeptFile can report it.
    if (file_.file().empty() && !mustKeep_) return;
    if (!file_.file().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.file().parent_path(), ec);
    }
    file_.write(nlohmann::json{{"answer", consentChoiceName(choice)}}.dump(2) + "\n", kThisRunOnly);
}

}  // namespace hotel
