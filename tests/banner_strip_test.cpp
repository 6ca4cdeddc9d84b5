// Nothing a child presses or drags lies under a banner: the strip at the bottom of every place and panel,
// and the large banner beside the quit dialog, found through hit testing as a finger would.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/ads/desktop_ad_network.h"
#include "platform/core/behaviour.h"
#include "platform/core/event_system.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// True when a press on `hit` reaches a control or starts a drag, as the event system routes them.
bool takesTouch(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent()) {
        if (auto* b = o->get<Button>(); b && b->live()) return true;
        if (auto* p = o->get<PointerEvents>(); p && p->live()) return true;
        for (auto& c : o->components())
            if (c->live() && c->componentClass().handlesDrag) return true;
    }
    return false;
}

// The paths of what a touch reaches at the points of `area` (reference pixels), every 8 px.
std::set<std::string> touchedUnder(Harness& h, Rect area) {
    std::set<std::string> found;
    for (float y = area.min.y + 1; y < area.max.y; y += 8)
        for (float x = area.min.x + 1; x < area.max.x; x += 8) {
            const Vec2 world{(x - kReferenceWidth / 2) / kPixelsPerUnit, (kReferenceHeight / 2 - y) / kPixelsPerUnit};
            if (SceneObject* hit = h->events().hitTest(world); takesTouch(hit)) found.insert(hit->path());
        }
    return found;
}

Rect bannerArea(Harness& h, AdSize size) {
    for (const CreativeView& v : h->module<DesktopAdNetwork>()->onScreen())
        if (v.kind == CreativeView::Kind::Banner && v.size == size) return v.area;
    ADD_FAILURE() << "no " << size.width << "x" << size.height << " banner on screen";
    return {};
}

std::string joined(const std::set<std::string>& paths) {
    std::string out;
    for (auto& p : paths) out += "\n  " + p;
    return out;
}

const char* const kPlaces[] = {"panel1", "panel2", "panel3", "panel4", "panel5", "panel6", "panel8"};

TEST(BannerStrip, NothingInAnyPlaceOfTheHotelOrInTheOpenGridLiesUnderIt) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    const Rect strip = bannerArea(h, AdSize{320, 50});
    for (const char* place : kPlaces) {
        for (const char* other : kPlaces) h.find(std::string("Hotel/") + other).setActive(other == std::string(place));
        h.frame();
        EXPECT_EQ(touchedUnder(h, strip), std::set<std::string>{}) << place << joined(touchedUnder(h, strip));
    }
    h.press("characterButton");
    h.advance(1.0);
    EXPECT_EQ(touchedUnder(h, strip), std::set<std::string>{}) << "the open grid" << joined(touchedUnder(h, strip));
}

TEST(BannerStrip, NothingOnTheStreetOrTheMenuLiesUnderIt) {
    Harness h("RestaurantScene");  // the hotel shows the banner; it stays up on the way out
    h.advance(kHotelLoading);
    const Rect strip = bannerArea(h, AdSize{320, 50});
    h.press("outdoorButton");
    h.advance(1.0);
    ASSERT_EQ(h->scene()->name(), "outdoorScene");
    EXPECT_EQ(touchedUnder(h, strip), std::set<std::string>{}) << "street" << joined(touchedUnder(h, strip));
    h.back();
    h.advance(kMenuLoading + 0.5);
    ASSERT_EQ(h->scene()->name(), "main");
    EXPECT_EQ(touchedUnder(h, strip), std::set<std::string>{}) << "menu" << joined(touchedUnder(h, strip));
}

// The large banner shows beside the quit dialog; on a small phone a point is two reference pixels.
TEST(BigBannerBeside, TheQuitDialogsButtonsStayFreeAndPressable) {
    for (float pixelsPerPoint : {1.0f, 1.5f, 2.0f}) {
        Harness h("main");
        h->module<DesktopAdNetwork>()->configure([&](AdNetworkSettings& s) { s.pixelsPerPoint = pixelsPerPoint; });
        h.advance(kMenuLoading + 0.5);
        h.back();
        h.advance(0.2);
        const Rect big = bannerArea(h, kMediumRectangle);
        EXPECT_EQ(touchedUnder(h, big), std::set<std::string>{}) << pixelsPerPoint << joined(touchedUnder(h, big));
        h.press("noButton");
        h.advance(0.1);
        EXPECT_FALSE(h.find("QuitGame").activeSelf()) << pixelsPerPoint;
    }
}

}  // namespace
}  // namespace hotel::test
