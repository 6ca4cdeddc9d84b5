// content/settings.json: the game's settings that belong to no scene, and the one description of each
// that both the run and `validate` read, so that what `validate` calls good is what the run takes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hotel {

// How a setting's value is written in the file.
enum class SettingKind {
    Text,         // any text
    Choice,       // one of `choices`
    WholeNumber,  // a whole number from `lo` to `hi`, written as a text ("16")
    Section,      // an object, described by the service it belongs to (the ads: ad_network_settings.h)
};

struct SettingRule {
    std::string_view key;
    SettingKind kind;
    std::vector<std::string_view> choices = {};
    long long lo = 0, hi = 0;
};

// Every setting the game reads.
const std::vector<SettingRule>& settingRules();

// Reads the settings file into `texts` (its text settings). A missing file is no settings; every other
// problem (unreadable, not JSON, an unknown key, a wrong kind, a value its rule refuses) is one
// "file:/pointer: message" in `errors`, and a refused value is left out so that its reader's default holds.
// Text values under keys not known yet are kept, so a setting still works while it waits for its entry.
void readSettings(const std::filesystem::path& file, std::map<std::string, std::string>& texts,
                  std::vector<std::string>& errors);

}  // namespace hotel
