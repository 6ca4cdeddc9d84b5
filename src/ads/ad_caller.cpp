/*
 * On start the object records itself in AdClassState; each activation with a network starts the
 * delayed call to AdManager.
 */
#include "ads/ad_caller.h"

#include "ads/ad_class_state.h"
#include "ads/ad_manager.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/app_services.h"

namespace hotel {

HOTEL_REGISTER(AdCaller, "AdCaller");

void AdCaller::onStart() { AdClassState::of(engine()).adCaller.reset(this); }

void AdCaller::onActivate() {
    if (engine().app().reachability() != Reachability::NotReachable) start(wait());
}

Sequence AdCaller::wait() {
    // Qualified because the member wait() hides the free function.
    co_await hotel::wait(1.0);
    AdManager::Instance()->ShowInterstialAd();
}

}  // namespace hotel
