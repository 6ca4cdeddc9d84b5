/*
 * Computes where test ads sit on the reference screen and paints them. drawCreative() sends a
 * banner to its own painter and the other kinds to a shared full-screen one. What is drawn comes
 * from the CreativeView alone: the countdown and the right to close are read from it, not tracked
 * here.
 */
#include "platform/ads/ad_creatives.h"

#include <algorithm>
#include <string>

namespace hotel {

namespace {
constexpr Color kFrame{0.78f, 0.78f, 0.78f, 1};
constexpr Color kScreen{0.62f, 0.62f, 0.62f, 1};
constexpr Color kEdge{0.35f, 0.35f, 0.35f, 1};
constexpr Color kInk{0.2f, 0.2f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Moves each edge inwards, so width and height both shrink by twice the amount: the 1440 x 720
// screen inset by 60 runs from (60, 60) to (1380, 660).
Rect inset(const Rect& r, float by) { return {{r.min.x + by, r.min.y + by}, {r.max.x - by, r.max.y - by}}; }

void drawBanner(OverlayPainter& p, const CreativeView& v) {
    const Vec2 size = v.area.size(), c = v.area.centre();
    p.fillRect(v.area, kFrame);
    p.outlineRect(v.area, kEdge, 4);
    // The label shows the ad's nominal size, not the drawn one: a 320 x 50 banner at 2 pixels per
    // point covers 640 x 100 and still reads "320 x 50".
    const std::string label = std::to_string(v.size.width) + " x " + std::to_string(v.size.height);
    if (size.y < 160) {
        // A strip: "Test ad" on the left half, the size on the right.
        const float h = std::min(size.y * 0.55f, 56.0f);
        p.text("Test ad", {v.area.min.x + size.x * 0.3f, c.y}, h, kInk);
        p.text("banner " + label, {v.area.min.x + size.x * 0.72f, c.y}, h * 0.55f, kInk);
    } else {
        p.text("Test ad", {c.x, c.y - size.y * 0.12f}, std::min(size.y * 0.25f, 96.0f), kInk);
        p.text("banner " + label, {c.x, c.y + size.y * 0.2f}, std::min(size.y * 0.1f, 36.0f), kInk);
    }
}

void drawFullScreen(OverlayPainter& p, const CreativeView& v) {
    const Rect screen{{0, 0}, {kReferenceWidth, kReferenceHeight}};
    p.fillRect(screen, kScreen);
    const Rect card = inset(screen, 60);
    p.fillRect(card, kFrame);
    p.outlineRect(card, kEdge, 6);
    const float cx = screen.centre().x;
    p.text("Test ad", {cx, 250}, 150, kInk);
    const bool rewarded = v.kind == CreativeView::Kind::Rewarded;
    p.text(rewarded ? "Rewarded video" : "Interstitial", {cx, 380}, 56, kInk);
    if (rewarded) {
        // For a rewarded ad, becoming closable also stands for the reward being earned, so the
        // countdown gives way at that moment.
        const std::string line = v.closable ? "Reward earned!" : "Reward in " + std::to_string(v.secondsLeft);
        p.text(line, {cx, 500}, 72, kInk);
    }
    // The control is painted at the rectangle creativeCloseControl() reports, so moving it there
    // moves the picture too.
    if (v.closable) {
        const Rect close = creativeCloseControl();
        p.fillRect(close, kWhite);
        p.outlineRect(close, kEdge, 5);
        p.text("X", close.centre(), 64, kInk);
    }
}
}  // namespace

// Converts points to reference pixels, then picks the top-left corner. For 320 x 50 at 2 pixels
// per point, Bottom gives x = (1440 - 640) / 2 = 400 and y = 720 - 100 = 620.
Rect creativeBannerArea(AdSize size, AdPosition position, float ppp) {
    const float w = static_cast<float>(size.width) * ppp, h = static_cast<float>(size.height) * ppp;
    const float left = 0, centreX = (kReferenceWidth - w) / 2, right = kReferenceWidth - w;
    const float top = 0, centreY = (kReferenceHeight - h) / 2, bottom = kReferenceHeight - h;
    Vec2 at{centreX, top};
    switch (position) {
        case AdPosition::Top: at = {centreX, top}; break;
        case AdPosition::Bottom: at = {centreX, bottom}; break;
        case AdPosition::TopLeft: at = {left, top}; break;
        case AdPosition::TopRight: at = {right, top}; break;
        case AdPosition::BottomLeft: at = {left, bottom}; break;
        case AdPosition::BottomRight: at = {right, bottom}; break;
        case AdPosition::Center: at = {centreX, centreY}; break;
    }
    return {at, {at.x + w, at.y + h}};
}

Rect creativeCloseControl() { return {{kReferenceWidth - 170, 80}, {kReferenceWidth - 80, 170}}; }

void drawCreative(OverlayPainter& p, const CreativeView& v) {
    if (v.kind == CreativeView::Kind::Banner) drawBanner(p, v);
    else drawFullScreen(p, v);
}

}  // namespace hotel
