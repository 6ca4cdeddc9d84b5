// The value types of the ad service: sizes, positions, requests, errors, paid values, rewards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hotel {

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner's size in the ad network's points (the screen's density-independent unit).
struct AdSize {
    int width = 0;
    int height = 0;
    bool operator==(const AdSize&) const = default;
};

inline constexpr AdSize kStandardBanner{320, 50};
inline constexpr AdSize kMediumRectangle{300, 250};

// Whether ads must be treated as directed at children; the values are the network's own.
enum class ChildDirectedTag : int { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
    ChildDirectedTag childDirected = ChildDirectedTag::Unspecified;
};

// One load request. The game adds nothing to it: no keywords, no targeting.
struct AdLoadRequest {};

struct AdError {
    int code = 0;
    std::string message;
    // "<message> (code <code>)": the form written to the log.
    std::string text() const { return message + " (code " + std::to_string(code) + ")"; }
    bool operator==(const AdError&) const = default;
};

// What an impression earned: a value in micro-units of a currency.
struct AdValue {
    std::int64_t value = 0;
    std::string currencyCode;
    bool operator==(const AdValue&) const = default;
};

struct AdReward {
    std::string type;
    int amount = 0;
};

// What the network says about the ad that filled a request.
struct AdResponse {
    std::string text;
};

// The network's answer to a finished start-up; absent when the start-up failed.
struct StartStatus {
    std::string text;
};

enum class AdFormat { Banner, Interstitial, Rewarded };

const char* positionName(AdPosition p);
std::optional<AdPosition> positionFromName(const std::string& name);
const char* formatName(AdFormat f);

}  // namespace hotel
