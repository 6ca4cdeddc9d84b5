/*
 * Starts the ad network for a scene and keeps a banner, an interstitial and a rewarded ad going.
 * The ads and their logging handlers sit in AdClassState, found through the current engine, so a
 * later manager picks up what an earlier one left. A successful start requests both full-screen
 * ads; when one closes or fails to open, its handler requests the next, while a failed load is
 * only logged. The banner stands apart and is made on the first bannerShow or RequestBanner.
 */
#include "ads/ad_manager.h"

#include <memory>
#include <stdexcept>

#include "ads/ad_class_state.h"
#include "ads/ad_fields.h"
#include "ads/rewarded_video_ad_caller.h"
#include "platform/core/engine.h"
#include "platform/core/single_instance.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/log.h"

namespace hotel {

void AdManager::reflect(ClassBuilder<AdManager>& c) {
    c.field("bannerID", &AdManager::bannerID)
        .field("interstitialID", &AdManager::interstitialID)
        .field("rewardID", &AdManager::rewardID)
        .field("adSize", &AdManager::adSize)
        .field("adPosition", &AdManager::adPosition)
        .method("bannerShow", &AdManager::bannerShow)
        .method("bannerHide", &AdManager::bannerHide)
        .method("ShowInterstialAd", &AdManager::ShowInterstialAd)
        .method("ShowRewardAd", &AdManager::ShowRewardAd);
}
HOTEL_REGISTER(AdManager, "AdManager");

AdClassState& AdManager::state() { return AdClassState::of(Engine::current()); }

AdService& AdManager::service() {
    auto* s = AdService::of(Engine::current());
    if (!s) throw std::runtime_error("the game has no ad service");
    return *s;
}

Ref<AdManager> AdManager::Instance() { return SingleInstance<AdManager>::claimed("AdManager instance"); }

// The ids are copied as they stand at the call, so onCreate must have filled the empty ones before
// a binding is taken.
AdManager::Binding AdManager::binding() { return {Ref<AdManager>(this), interstitialID, rewardID}; }

namespace {

Log& log() { return Engine::current().log(); }

// Declared ahead because the calls form a ring: a request's callback runs loaded(), which attaches
// the placement's reload, which makes the next request.
void requestInterstitial(const AdManager::Binding& b, std::optional<AdLoadRequest>* perInstance);
void requestRewarded(const AdManager::Binding& b);

// The next interstitial, made through the bound manager while it exists and with its unit ids after.
void reloadInterstitial(const AdManager::Binding& b) {
    // Going through the manager takes a fresh binding, so ids changed since the last request are
    // picked up; the fallback repeats the copied ones.
    if (auto* m = b.manager.get()) m->RequestInterstitial();
    else requestInterstitial(b, nullptr);
}
void reloadRewarded(const AdManager::Binding& b) {
    if (auto* m = b.manager.get()) m->RequesRewardAd();
    else requestRewarded(b);
}

// What differs between the two full-screen placements.
template <class Ad>
struct Placement {
    const char* kind;        // "Interstitial" or "Rewarded", as the lines write it
    const char* loadFailed;  // the load-failure line, which the interstitial writes in lower case
    std::shared_ptr<Ad> AdClassState::*slot;
    std::optional<FullScreenLogHandlers> AdClassState::*handlers;
    void (*reload)(const AdManager::Binding&);
};

const Placement<InterstitialAd> kInterstitial{"Interstitial", "interstitial ad failed to load an ad with error : ",
                                              &AdClassState::interstitial, &AdClassState::interstitialHandlers,
                                              reloadInterstitial};
const Placement<RewardedAd> kRewarded{"Rewarded", "Rewarded ad failed to load an ad with error : ",
                                      &AdClassState::rewardedAd, &AdClassState::rewardedHandlers, reloadRewarded};

template <class Ad>
void loaded(const Placement<Ad>& p, const AdManager::Binding& b, std::shared_ptr<Ad> ad, std::optional<AdError> e) {
    // An ad that comes with an error is refused too, and the slot is left untouched.
    if (!ad || e) {
        log().error(p.loadFailed + errorText(e));
        return;
    }
    const std::string kind = p.kind;
    log().info(kind + " ad loaded with response : " + responseText(ad->response()));
    AdClassState& s = AdClassState::of(Engine::current());
    s.*p.slot = ad;
    // RegisterEventHandlers, then RegisterReloadHandler.
    auto& handlers = s.*p.handlers;
    if (!handlers) handlers = FullScreenLogHandlers::make(log(), kind);
    handlers->attachTo(*ad);
    // Both endings below lead to reload, which destroys the ad in the slot and empties it before
    // asking for the next. The captures are copies because the handlers run after this call has
    // returned.
    ad->events.fullScreenClosed.attach([kind, reload = p.reload, b] {
        log().info(kind + " Ad full screen content closed.");
        reload(b);
    });
    ad->failedToOpen.attach([kind, reload = p.reload, b](AdError error) {
        log().error(kind + " ad failed to open full screen content with error : " + error.text());
        reload(b);
    });
}

void requestInterstitial(const AdManager::Binding& b, std::optional<AdLoadRequest>* perInstance) {
    AdClassState& s = AdClassState::of(Engine::current());
    // The old ad is destroyed and its slot emptied before the load begins, so ShowInterstialAd
    // reports not ready until a new one has arrived.
    if (s.interstitial) {
        s.interstitial->destroy();
        s.interstitial.reset();
    }
    AdLoadRequest request;
    if (perInstance) *perInstance = request;
    auto* service = AdService::of(Engine::current());
    if (!service) throw std::runtime_error("the game has no ad service");
    service->loadInterstitial(b.interstitialID, request, [b](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
        loaded(kInterstitial, b, std::move(ad), std::move(e));
    });
}

void requestRewarded(const AdManager::Binding& b) {
    AdClassState& s = AdClassState::of(Engine::current());
    if (s.rewardedAd) {
        s.rewardedAd->destroy();
        s.rewardedAd.reset();
    }
    s.requestReward = AdLoadRequest{};
    auto* service = AdService::of(Engine::current());
    if (!service) throw std::runtime_error("the game has no ad service");
    service->loadRewarded(b.rewardID, *s.requestReward, [b](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
        loaded(kRewarded, b, std::move(ad), std::move(e));
    });
}

}  // namespace

void AdManager::onCreate() {
    // Not kept across loads: a destroyed one is replaced by the next scene's, which starts the network again.
    if (!SingleInstance<AdManager>::claimOrLeave(*this)) {
        // onStart checks this flag, so a second manager neither configures nor starts the network.
        removed_ = true;
        return;
    }
    AdService& ads = service();
    if (bannerID.empty()) bannerID = ads.testUnitId(AdFormat::Banner);
    if (interstitialID.empty()) interstitialID = ads.testUnitId(AdFormat::Interstitial);
    if (rewardID.empty()) rewardID = ads.testUnitId(AdFormat::Rewarded);
}

// The child-directed tag and the other settings go in before start, because the first ads are
// requested from its callback. That callback holds a binding and not `this`, so it can still
// request ads if the scene ends during the start.
void AdManager::onStart() {
    if (removed_) return;
    AdService& ads = service();
    ads.setPauseAppOnBackground(true);
    ads.setRaiseEventsOnGameThread(true);
    RequestConfiguration configuration;
    configuration.childDirected = ChildDirectedTag::True;
    ads.setRequestConfiguration(configuration);
    ads.start([b = binding()](std::optional<StartStatus> status) {
        AdClassState& s = AdClassState::of(Engine::current());
        if (status) {
            log().info("Ad network initialization complete.");
            s.isInitialized = true;
            reloadRewarded(b);
            reloadInterstitial(b);
        } else {
            log().error("Ad network initialization failed.");
            s.isInitialized.reset();
        }
    });
}

// The order matters: ListenToAdEvents is given the slot and not the banner, so the slot is filled
// first, and the handlers are attached before load so that its outcome is logged.
void AdManager::RequestBanner() {
    AdClassState& s = state();
    if (s.bannerView) {
        s.bannerView->destroy();
        s.bannerView.reset();
    }
    AdService& ads = service();
    const AdSize size = ads.landscapeAnchoredAdaptiveBannerSize(kStandardBanner.width);
    s.bannerView = ads.createBanner(bannerID, size, adPosition);
    ListenToAdEvents();
    s.bannerView->load(AdLoadRequest{});
    bannerShow();
}

void AdManager::ListenToAdEvents() { state().listenToBanner(&AdClassState::bannerView, &AdClassState::bannerHandlers); }

// Without a banner this makes one, and RequestBanner calls back here with the slot filled, so the
// two go round only once.
void AdManager::bannerShow() {
    if (auto& banner = state().bannerView) banner->show();
    else RequestBanner();
}

void AdManager::bannerHide() {
    if (auto& banner = state().bannerView) banner->hide();
}

void AdManager::RequestInterstitial() { requestInterstitial(binding(), &interstitialrequest); }

void AdManager::ShowInterstialAd() {
    auto& ad = state().interstitial;
    if (!ad || !ad->canShow()) {
        engine().log().error("Interstitial ad is not ready yet.");
        return;
    }
    engine().log().info("Showing interstitial ad.");
    ad->show();
}

void AdManager::RequesRewardAd() { requestRewarded(binding()); }

// Has to stay the same test as in ShowRewardAd, because RewardedVideoAdCaller decides from it
// whether to ask a grown-up first.
bool AdManager::RewardReady() {
    auto& ad = state().rewardedAd;
    return ad && ad->canShow();
}

// callBackAds has to name the lock before this is called, as RewardedVideoAdCaller::showVideo
// does. The callback looks the lock up only when the reward comes, so one destroyed meanwhile is
// skipped. With no ad ready it returns without a log line.
void AdManager::ShowRewardAd() {
    auto& ad = state().rewardedAd;
    if (!ad || !ad->canShow()) return;
    ad->show([](AdReward) {
        // The reward goes to the lock that asked, if it is still there; type and amount are not used.
        auto* lock = AdClassState::of(Engine::current()).callBackAds.get();
        if (!lock) return;
        if (auto* caller = lock->get<RewardedVideoAdCaller>()) caller->VideoWatches();
    });
}

}  // namespace hotel
