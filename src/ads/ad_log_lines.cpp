/*
 * Builds sets of callbacks that write ad events to the log, one set for banners and one for
 * full-screen ads. make() fills a set once and attachTo() hooks it onto an ad, so the same set can
 * serve one ad after another. Failures go to the error level, the rest to info.
 */
#include "ads/ad_log_lines.h"

#include "platform/services/log.h"

namespace hotel {

std::string paidText(const AdValue& v) { return std::to_string(v.value) + " " + v.currencyCode; }
// A missing response or error becomes empty text, so the log line simply ends after its colon.
std::string responseText(const std::optional<AdResponse>& r) { return r ? r->text : ""; }
std::string errorText(const std::optional<AdError>& e) { return e ? e->text() : ""; }

BannerLogHandlers BannerLogHandlers::make(Log& log, std::function<std::optional<AdResponse>()> response) {
    // The callbacks keep this bare pointer, so the log must outlive every ad they are attached to.
    Log* l = &log;
    BannerLogHandlers h;
    // response is called at each load, not in make(), so the line shows what it returns at that
    // moment.
    h.loaded = [l, response] { l->info("Banner view loaded an ad with response : " + responseText(response())); };
    h.loadFailed = [l](AdError e) { l->error("Banner view failed to load an ad with error : " + e.text()); };
    h.paid = [l](AdValue v) { l->info("Banner view paid " + paidText(v) + "."); };
    h.impression = [l] { l->info("Banner view recorded an impression."); };
    h.clicked = [l] { l->info("Banner view was clicked."); };
    h.opened = [l] { l->info("Banner view full screen content opened."); };
    h.closed = [l] { l->info("Banner view full screen content closed."); };
    return h;
}

void BannerLogHandlers::attachTo(BannerSlot& b) const {
    b.loaded.attach(loaded);
    b.loadFailed.attach(loadFailed);
    b.events.paid.attach(paid);
    b.events.impressionRecorded.attach(impression);
    b.events.clicked.attach(clicked);
    b.events.fullScreenOpened.attach(opened);
    b.events.fullScreenClosed.attach(closed);
}

// Each callback holds its own copy of kind, which begins the line: "Rewarded" gives "Rewarded ad
// was clicked."
FullScreenLogHandlers FullScreenLogHandlers::make(Log& log, const std::string& kind) {
    Log* l = &log;
    FullScreenLogHandlers h;
    h.paid = [l, kind](AdValue v) { l->info(kind + " ad paid " + paidText(v) + "."); };
    h.impression = [l, kind] { l->info(kind + " ad recorded an impression."); };
    h.clicked = [l, kind] { l->info(kind + " ad was clicked."); };
    h.opened = [l, kind] { l->info(kind + " ad full screen content opened."); };
    h.closed = [l, kind] { l->info(kind + " ad full screen content closed."); };
    h.failedToOpen = [l, kind](AdError e) {
        l->error(kind + " ad failed to open full screen content with error : " + e.text());
    };
    return h;
}

void FullScreenLogHandlers::attachTo(FullScreenAd& ad) const {
    ad.events.paid.attach(paid);
    ad.events.impressionRecorded.attach(impression);
    ad.events.clicked.attach(clicked);
    ad.events.fullScreenOpened.attach(opened);
    ad.events.fullScreenClosed.attach(closed);
    // This event sits on the ad itself, not in its events; loading has no callback in this set.
    ad.failedToOpen.attach(failedToOpen);
}

}  // namespace hotel
