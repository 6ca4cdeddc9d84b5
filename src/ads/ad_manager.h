// The game's advertising controller: starts the ad service and owns the banner, the interstitial and the
// rewarded ad. One per scene; the ads themselves are class-wide and outlive it.
#pragma once

#include <optional>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;
struct AdClassState;

class AdManager : public Behaviour {
public:
    static void reflect(ClassBuilder<AdManager>& c);
    // The registered ad manager: a weak link, broken once its scene has ended.
    static Ref<AdManager> Instance();

    std::string bannerID;        // empty in the scene: the network's test unit
    std::string interstitialID;
    std::string rewardID;
    AdSize adSize = kStandardBanner;  // kept for the scene; the banner's size follows the adaptive rule
    AdPosition adPosition = AdPosition::Top;

    void onCreate() override;
    void onStart() override;

    void RequestBanner();
    void bannerShow();
    void bannerHide();
    void RequestInterstitial();
    void ShowInterstialAd();
    void RequesRewardAd();
    void ShowRewardAd();
    // Whether ShowRewardAd would start a video now.
    static bool RewardReady();

    // What a load handler needs of the manager that asked: kept by value, so that a handler bound to a
    // manager whose scene has ended still requests the next ad with that manager's unit ids.
    struct Binding {
        Ref<AdManager> manager;
        std::string interstitialID, rewardID;
    };

private:
    void ListenToAdEvents();
    Binding binding();
    static AdClassState& state();
    static AdService& service();

    std::optional<AdLoadRequest> interstitialrequest;
    bool removed_ = false;  // a second manager that removed itself
};

}  // namespace hotel
