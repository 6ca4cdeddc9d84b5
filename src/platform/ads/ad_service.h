// The ad service the game talks to: start-up, banners, interstitials and rewarded ads, and their events.
// The desktop ad network implements it; a phone build would put the platform's SDK behind it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace hotel {

class Engine;

// Handlers of one ad event, called in the order they were attached. Any thread may attach or raise.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void attach(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    void raise(const Args&... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy) h(args...);
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

// The events every kind of ad raises once it is on screen.
struct AdScreenEvents {
    AdEvent<AdValue> paid;
    AdEvent<> impressionRecorded;
    AdEvent<> clicked;
    AdEvent<> fullScreenOpened;
    AdEvent<> fullScreenClosed;
};

class BannerSlot {
public:
    virtual ~BannerSlot() = default;
    AdEvent<> loaded;
    AdEvent<AdError> loadFailed;
    AdScreenEvents events;

    virtual void load(const AdLoadRequest& request) = 0;
    // A shown banner is drawn once its ad has arrived; before that, and after a failed load, nothing shows.
    virtual void show() = 0;
    virtual void hide() = 0;
    // Takes the banner off the screen for good; it raises nothing afterwards.
    virtual void destroy() = 0;
    // The text of the response of its latest ad; none before an ad has loaded.
    virtual std::optional<AdResponse> response() const = 0;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    AdScreenEvents events;
    AdEvent<AdError> failedToOpen;

    // True while it is loaded, not yet shown and not destroyed: each ad is shown once.
    virtual bool canShow() const = 0;
    virtual void destroy() = 0;
    virtual std::optional<AdResponse> response() const = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // `earned` is called once the whole video has played, before the ad can be closed.
    virtual void show(std::function<void(AdReward)> earned) = 0;
};

using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
using StartDone = std::function<void(std::optional<StartStatus>)>;

class AdService {
public:
    virtual ~AdService() = default;

    // The service of an engine; null when the engine has none.
    static AdService* of(Engine& engine);

    // iOS only: pause the game while a full-screen ad is up. Kept, and without effect elsewhere.
    virtual void setPauseAppOnBackground(bool on) = 0;
    // On: every ad event, start-up and load callback runs on the game thread at the start of a frame.
    // Off: they run on the network's own thread.
    virtual void setRaiseEventsOnGameThread(bool on) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Starts the service; `done` is called once, with a status, or with none when the start-up failed.
    virtual void start(StartDone done) = 0;

    // The height a banner anchored along the long edge of a landscape screen gets for a width.
    virtual AdSize landscapeAnchoredAdaptiveBannerSize(int width) const = 0;
    virtual std::shared_ptr<BannerSlot> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual void loadInterstitial(const std::string& unitId, const AdLoadRequest& request, InterstitialLoaded done) = 0;
    virtual void loadRewarded(const std::string& unitId, const AdLoadRequest& request, RewardedLoaded done) = 0;

    // The network's own test unit of a format, the default of every unit-id field.
    virtual std::string testUnitId(AdFormat format) const = 0;
};

}  // namespace hotel
