/*
 * Converts banner positions to and from their text names through one table, so both directions
 * agree, and gives ad formats their names.
 */
#include "platform/ads/ad_types.h"

#include <array>
#include <utility>

namespace hotel {

namespace {
constexpr std::array<std::pair<AdPosition, const char*>, 7> kPositions{{
    {AdPosition::Top, "top"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::TopLeft, "topLeft"},
    {AdPosition::TopRight, "topRight"},
    {AdPosition::BottomLeft, "bottomLeft"},
    {AdPosition::BottomRight, "bottomRight"},
    {AdPosition::Center, "center"},
}};
}  // namespace

const char* positionName(AdPosition p) {
    for (auto& [pos, name] : kPositions)
        if (pos == p) return name;
    // Reached only for a value outside the table; a new position needs a row there, or it is named
    // "top".
    return "top";
}

// The match is exact and case-sensitive: "topLeft" is found, "topleft" gives nothing.
std::optional<AdPosition> positionFromName(const std::string& name) {
    for (auto& [pos, n] : kPositions)
        if (name == n) return pos;
    return std::nullopt;
}

const char* formatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "banner";
}

}  // namespace hotel
