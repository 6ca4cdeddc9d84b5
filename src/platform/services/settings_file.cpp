#include "platform/services/settings_file.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene_io/content_file.h"

namespace hotel {

namespace {
enum class Kind { Text, Section };
struct KnownSetting {
    std::string_view key;
    Kind kind;
};

// Every setting the game reads. A section (an object) is read by the service it belongs to.
constexpr KnownSetting kKnown[] = {
    {"storeHost", Kind::Text},  // the app store's web host, for the menu's store links
    {"textureMegabytes", Kind::Text},  // the most picture memory kept for places not on screen
    {"childFixes", Kind::Text},  // "on" or "off": the mends play-testing asked for (scene_flow/child_fixes.h)
    {"ads", Kind::Section},     // the desktop ad network (platform/ads/ad_network_settings.h)
    // The desktop consent module's answers: its status, whether a form is available, an error per step.
    {"consentStatus", Kind::Text},
    {"consentFormAvailable", Kind::Text},
    {"consentUpdateError", Kind::Text},
    {"consentLoadError", Kind::Text},
    {"consentShowError", Kind::Text},
};

const KnownSetting* known(std::string_view key) {
    for (auto& k : kKnown)
        if (k.key == key) return &k;
    return nullptr;
}
}  // namespace

void readSettings(const std::filesystem::path& file, std::map<std::string, std::string>& texts,
                  std::vector<std::string>& errors) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const std::string name = file.string();
    nlohmann::json doc;
    if (auto why = readContentFile(file, doc); !why.empty()) return errors.push_back(name + ":/: " + why);
    if (!doc.is_object()) return errors.push_back(name + ":/: expected an object of settings");
    for (auto& [key, value] : doc.items()) {
        const std::string at = name + ":/" + escapePointerKey(key) + ": ";
        const KnownSetting* k = known(key);
        if (value.is_string()) texts[key] = value.get<std::string>();
        if (!k) errors.push_back(at + "unknown setting '" + key + "'");
        else if (k->kind == Kind::Text && !value.is_string()) errors.push_back(at + "expected a text");
        else if (k->kind == Kind::Section && !value.is_object()) errors.push_back(at + "expected an object");
    }
}

}  // namespace hotel
