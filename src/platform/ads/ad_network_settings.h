// How the desktop ad network behaves: fill, latency, errors, paid values, response texts, unit ids.
// Read from the "ads" section of content/settings.json; tests change them in place.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/ad_types.h"

namespace hotel {

// What the network does with the requests of one format.
struct AdFormatSettings {
    double fillRate = 1.0;              // share of loads that get an ad; the rest fail with "no fill"
    double loadSeconds = 0.5;           // game time from a load to its answer
    std::optional<AdError> loadError;   // every load fails with this
    std::optional<AdError> showError;   // every show fails to open with this
    AdValue paid{1500, "USD"};          // raised with each impression
    std::string response = "Desktop test network: test creative";
};

struct AdNetworkSettings {
    bool startFails = false;
    double startSeconds = 0.2;
    std::map<AdFormat, AdFormatSettings> formats{
        {AdFormat::Banner, {}}, {AdFormat::Interstitial, {}}, {AdFormat::Rewarded, {}}};
    // The network's test units; a load for any other unit fails as an unknown unit.
    std::map<AdFormat, std::string> testUnits{{AdFormat::Banner, "hotel-test-banner"},
                                              {AdFormat::Interstitial, "hotel-test-interstitial"},
                                              {AdFormat::Rewarded, "hotel-test-rewarded"}};
    double rewardSeconds = 5.0;  // the video plays this long before the reward and the close control
    AdReward reward{"coins", 1};
    float pixelsPerPoint = 1.5f;  // reference pixels per ad point
    std::uint64_t seed = 1;       // of the fill draw, so runs repeat

    AdFormatSettings& of(AdFormat f) { return formats[f]; }
    const AdFormatSettings& of(AdFormat f) const { return formats.at(f); }
    // The same change on every format (tests: `settings.all([](auto& f) { f.loadSeconds = 0; })`).
    template <class F>
    void all(F&& change) {
        for (auto& [format, s] : formats) change(s);
    }
};

// Reads the section; a key of the wrong kind or out of its range is skipped with a problem named in
// `problems` as "/ads/pointer: expected ...". This is the one description of the section: the run and
// `validate` both read it so.
// Keys at the top level apply to every format; "banner", "interstitial" and "rewarded" override them.
AdNetworkSettings readAdNetworkSettings(const nlohmann::json& section, std::vector<std::string>& problems);
// The "ads" section of a settings file; the defaults when the file or the section is absent. Problems are
// "file:/ads/pointer: ..."; a file that cannot be read is left to readSettings to report.
AdNetworkSettings loadAdNetworkSettings(const std::filesystem::path& settingsFile, std::vector<std::string>& problems);

}  // namespace hotel
