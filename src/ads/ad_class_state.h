// What the ad behaviours keep class-wide: the ad handles, which outlive the scenes that made them (the
// single instances of AdManager and BigBanner are the engine's, platform/core/single_instance.h). It lives
// as long as the engine, so that every run (and every test) starts clean.
#pragma once

#include <memory>
#include <optional>

#include "ads/ad_log_lines.h"
#include "platform/ads/ad_service.h"
#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace hotel {

class Engine;
class AdCaller;

struct AdClassState final : EngineModule {
    // The state of the running engine, made on first use.
    static AdClassState& of(Engine& engine);

    // AdManager
    std::optional<bool> isInitialized;
    std::shared_ptr<BannerSlot> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::optional<AdLoadRequest> requestReward;
    std::optional<BannerLogHandlers> bannerHandlers;           // made once, attached to every banner
    std::optional<FullScreenLogHandlers> interstitialHandlers;  // made once, attached to every interstitial
    std::optional<FullScreenLogHandlers> rewardedHandlers;

    // BigBanner
    std::shared_ptr<BannerSlot> bigBannerView;
    std::optional<BannerLogHandlers> bigBannerHandlers;

    // Attaches the seven banner handlers to a banner, making them on first use; the loaded line reads the
    // response of whichever banner then sits in that slot.
    using BannerSlotField = std::shared_ptr<BannerSlot> AdClassState::*;
    void listenToBanner(BannerSlotField banner, std::optional<BannerLogHandlers> AdClassState::*handlers);

    // AdCaller, RewardedVideoAdCaller
    Ref<AdCaller> adCaller;
    Ref<SceneObject> callBackAds;
};

}  // namespace hotel
