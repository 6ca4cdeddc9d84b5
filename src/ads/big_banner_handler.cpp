#include "ads/big_banner_handler.h"

#include "ads/ad_manager.h"
#include "ads/big_banner.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

HOTEL_REGISTER(BigBannerHandler, "BigBannerHandler");

// Nothing counts handlers: switching one of two off already swaps the banners back.
void BigBannerHandler::onActivate() {
    BigBanner::Instance()->bannerBigBannerShow();
    AdManager::Instance()->bannerHide();
}

void BigBannerHandler::onDeactivate() {
    BigBanner::Instance()->bannerBigBannerHide();
    AdManager::Instance()->bannerShow();
}

}  // namespace hotel
