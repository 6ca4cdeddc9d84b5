/*
 * Keeps one medium-rectangle banner ready out of sight and shows or hides it on request. onStart
 * loads it through RequestBanner, and the show and hide methods then act on whatever sits in
 * AdClassState's bigBannerView. Successive controllers share that slot, and RequestBanner replaces
 * the banner in it.
 */
#include "ads/big_banner.h"

#include <stdexcept>

#include "ads/ad_class_state.h"
#include "platform/core/engine.h"
#include "platform/core/single_instance.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/log.h"

namespace hotel {

void BigBanner::reflect(ClassBuilder<BigBanner>& c) {
    c.field("bannerID", &BigBanner::bannerID)
        .method("bannerBigBannerShow", &BigBanner::bannerBigBannerShow)
        .method("bannerBigBannerHide", &BigBanner::bannerBigBannerHide);
}
HOTEL_REGISTER(BigBanner, "BigBanner");

namespace {
AdService& service(Engine& engine) {
    auto* s = AdService::of(engine);
    if (!s) throw std::runtime_error("the game has no ad service");
    return *s;
}
}  // namespace

Ref<BigBanner> BigBanner::Instance() { return SingleInstance<BigBanner>::claimed("BigBanner instance"); }

void BigBanner::onCreate() {
    if (!SingleInstance<BigBanner>::claimOrLeave(*this)) {
        // Keeps onStart from requesting a banner for a second controller, which would destroy the
        // one already in the slot.
        removed_ = true;
        return;
    }
    if (bannerID.empty()) bannerID = service(engine()).testUnitId(AdFormat::Banner);
}

void BigBanner::onStart() {
    if (!removed_) RequestBanner();
}

void BigBanner::RequestBanner() {
    AdClassState& s = AdClassState::of(engine());
    if (s.bigBannerView) {
        s.bigBannerView->destroy();
        s.bigBannerView.reset();
    }
    s.bigBannerView = service(engine()).createBanner(bannerID, kMediumRectangle, AdPosition::BottomRight);
    // Comes between creation and load: the slot must be filled for the handlers to find the
    // banner, and they must be on it before the load reports.
    ListenToAdEvents();
    s.bigBannerView->load(AdLoadRequest{});
    bannerBigBannerHide();
}

void BigBanner::ListenToAdEvents() {
    AdClassState::of(engine()).listenToBanner(&AdClassState::bigBannerView, &AdClassState::bigBannerHandlers);
}

void BigBanner::bannerBigBannerShow() {
    AdClassState& s = AdClassState::of(engine());
    if (!s.bigBannerView) return RequestBanner();  // made hidden: this request to show is not carried out
    engine().log().info("Showing Big banner view.");
    s.bigBannerView->show();
}

// With no banner nothing happens and none is made; a hidden one stays in its slot for the next
// show.
void BigBanner::bannerBigBannerHide() {
    if (auto& banner = AdClassState::of(engine()).bigBannerView) banner->hide();
}

}  // namespace hotel
