// The handles the desktop ad network gives out: each is an id into the network's state, reached through
// a weak link so that a handle kept past the network does nothing.
#pragma once

#include <memory>

#include "platform/ads/ad_network_state.h"
#include "platform/ads/ad_service.h"

namespace hotel {

// Owns its banner's registration: destroying the handle makes the state forget the banner.
class NetworkBanner final : public BannerSlot {
public:
    NetworkBanner(std::weak_ptr<AdNetworkState> state) : state_(std::move(state)) {}
    // An explicit destroy() does not clear the id, so the state is asked to forget the same banner
    // again here.
    ~NetworkBanner() override { destroy(); }
    // The id arrives after construction, unlike the full-screen handles. Until then calls go out
    // with id 0, so it has to be set before the handle is used.
    void setId(int id) { id_ = id; }

    void load(const AdLoadRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;
    std::optional<AdResponse> response() const override;

private:
    std::weak_ptr<AdNetworkState> state_;
    int id_ = 0;
};

// The part both full-screen formats share.
class NetworkFullScreen {
public:
    // There is no destructor that forgets the ad; the classes holding this part call destroy() in
    // theirs.
    NetworkFullScreen(std::weak_ptr<AdNetworkState> state, int id) : state_(std::move(state)), id_(id) {}
    bool canShow() const;
    void show(std::function<void(AdReward)> earned);
    void destroy();
    std::optional<AdResponse> response() const;

private:
    std::weak_ptr<AdNetworkState> state_;
    int id_;
};

class NetworkInterstitial final : public InterstitialAd {
public:
    NetworkInterstitial(std::weak_ptr<AdNetworkState> state, int id) : ad_(std::move(state), id) {}
    ~NetworkInterstitial() override { ad_.destroy(); }
    bool canShow() const override { return ad_.canShow(); }
    // An interstitial earns nothing, so it passes an empty std::function that the state receives
    // as its reward callback.
    void show() override { ad_.show(nullptr); }
    void destroy() override { ad_.destroy(); }
    std::optional<AdResponse> response() const override { return ad_.response(); }

private:
    NetworkFullScreen ad_;
};

class NetworkRewarded final : public RewardedAd {
public:
    NetworkRewarded(std::weak_ptr<AdNetworkState> state, int id) : ad_(std::move(state), id) {}
    ~NetworkRewarded() override { ad_.destroy(); }
    bool canShow() const override { return ad_.canShow(); }
    // The callback is moved on to the state, and is dropped uncalled if the network is gone.
    void show(std::function<void(AdReward)> earned) override { ad_.show(std::move(earned)); }
    void destroy() override { ad_.destroy(); }
    std::optional<AdResponse> response() const override { return ad_.response(); }

private:
    NetworkFullScreen ad_;
};

}  // namespace hotel
