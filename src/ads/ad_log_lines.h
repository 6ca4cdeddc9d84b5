// The ad events the game writes to the debug log, one line each, with the texts the game has always used.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ad_service.h"

namespace hotel {

class Log;

// The seven banner handlers, in the order they are attached.
struct BannerLogHandlers {
    std::function<void()> loaded;
    std::function<void(AdError)> loadFailed;
    std::function<void(AdValue)> paid;
    std::function<void()> impression, clicked, opened, closed;

    // `response` reads the response of whichever banner the handlers belong to when it has loaded.
    static BannerLogHandlers make(Log& log, std::function<std::optional<AdResponse>()> response);
    void attachTo(BannerSlot& banner) const;
};

// The six logging handlers of a full-screen ad; `kind` is "Interstitial" or "Rewarded".
struct FullScreenLogHandlers {
    std::function<void(AdValue)> paid;
    std::function<void()> impression, clicked, opened, closed;
    std::function<void(AdError)> failedToOpen;

    static FullScreenLogHandlers make(Log& log, const std::string& kind);
    void attachTo(FullScreenAd& ad) const;
};

// "{0} {1}": the value as a whole number and the currency code.
std::string paidText(const AdValue& v);
std::string responseText(const std::optional<AdResponse>& r);
std::string errorText(const std::optional<AdError>& e);

}  // namespace hotel
