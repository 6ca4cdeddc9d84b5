#include "platform/services/settings_file.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/services/content_file.h"

namespace hotel {

namespace {

const SettingRule* ruleOf(std::string_view key) {
    for (auto& r : settingRules())
        if (r.key == key) return &r;
    return nullptr;
}

// "" when the text suits the rule, else what was expected.
std::string refusal(const SettingRule& rule, const std::string& text) {
    switch (rule.kind) {
        case SettingKind::Text:
        case SettingKind::Section: return "";
        case SettingKind::Choice: {
            std::string list;
            for (auto c : rule.choices) {
                if (c == text) return "";
                list += (list.empty() ? "'" : ", '") + std::string(c) + "'";
            }
            return "expected one of " + list + ", not '" + text + "'";
        }
        case SettingKind::WholeNumber: {
            long long n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && end == text.data() + text.size() && n >= rule.lo && n <= rule.hi) return "";
            return "expected a whole number from " + std::to_string(rule.lo) + " to " + std::to_string(rule.hi) +
                   ", not '" + text + "'";
        }
    }
    return "";
}

}  // namespace

const std::vector<SettingRule>& settingRules() {
    static const std::vector<SettingRule> rules{
        {"storeHost", SettingKind::Text},  // the app store's web host, for the menu's store links
        // The most picture memory, in megabytes, kept for places not on screen.
        {"textureMegabytes", SettingKind::WholeNumber, {}, 1, 4096},
        // "on" or "off": the mends play-testing asked for (scene_flow/child_fixes.h).
        {"childFixes", SettingKind::Choice, {"on", "off"}},
        // "true" or "false": a grown-up's check before store links and videos.
        {"grownUpGate", SettingKind::Choice, {"true", "false"}},
        {"ads", SettingKind::Section},  // the desktop ad network (platform/ads/ad_network_settings.h)
        // The desktop consent module's answers: its status (empty: worked out), whether a form is
        // available, an error per step (a text makes that step fail with it).
        {"consentStatus", SettingKind::Choice, {"", "unknown", "not required", "required", "obtained"}},
        {"consentFormAvailable", SettingKind::Choice, {"yes", "no"}},
        {"consentUpdateError", SettingKind::Text},
        {"consentLoadError", SettingKind::Text},
        {"consentShowError", SettingKind::Text},
    };
    return rules;
}

void readSettings(const std::filesystem::path& file, std::map<std::string, std::string>& texts,
                  std::vector<std::string>& errors) {
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return;
    const std::string name = file.string();
    nlohmann::json doc;
    if (auto why = readContentFile(file, doc); !why.empty()) return errors.push_back(name + ":/: " + why);
    if (!doc.is_object()) return errors.push_back(name + ":/: expected an object of settings");
    for (auto& [key, value] : doc.items()) {
        const std::string at = name + ":/" + escapePointerKey(key) + ": ";
        const SettingRule* rule = ruleOf(key);
        if (!rule) {
            errors.push_back(at + "unknown setting '" + key + "'");
            if (value.is_string()) texts[key] = value.get<std::string>();
        } else if (rule->kind == SettingKind::Section) {
            if (!value.is_object()) errors.push_back(at + "expected an object");
        } else if (!value.is_string()) {
            errors.push_back(at + "expected a text");
        } else if (auto why = refusal(*rule, value.get<std::string>()); !why.empty()) {
            errors.push_back(at + why + "; the default is kept");
        } else {
            texts[key] = value.get<std::string>();
        }
    }
}

}  // namespace hotel
