#include "ads/rewarded_video_ad_caller.h"

#include "ads/ad_class_state.h"
#include "ads/ad_manager.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "ads/grown_up_gate.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace hotel {

void RewardedVideoAdCaller::reflect(ClassBuilder<RewardedVideoAdCaller>& c) {
    c.method("WatchRewardedVideo", &RewardedVideoAdCaller::WatchRewardedVideo)
        .method("VideoWatches", &RewardedVideoAdCaller::VideoWatches);
}
HOTEL_REGISTER(RewardedVideoAdCaller, "RewardedVideoAdCaller");

void RewardedVideoAdCaller::onActivate() {
    if (engine().prefs().getInt(object().name(), 0) != 0) VideoWatches();
}

void RewardedVideoAdCaller::WatchRewardedVideo() {
    if (engine().app().reachability() == Reachability::NotReachable) return;
    // A video leaves play, so a grown-up is asked first; with no video ready nothing would start, and
    // nothing is asked. The lock may be gone by the time the grown-up answers.
    if (!AdManager::RewardReady()) return showVideo();
    GrownUpGate::ask([lock = Ref<RewardedVideoAdCaller>(this)] {
        if (lock) lock->showVideo();
    });
}

void RewardedVideoAdCaller::showVideo() {
    AdClassState::of(engine()).callBackAds.reset(&object());
    AdManager::Instance()->ShowRewardAd();
}

void RewardedVideoAdCaller::VideoWatches() {
    engine().log().info("Video watched");
    engine().prefs().setInt(object().name(), 1);
    object().setActive(false);
}

}  // namespace hotel
