// The test creatives of the desktop ad network: where they sit and how they look. Plain grey frames with
// "Test ad" written large, so that nobody takes them for the game's own art. Reference pixels, y down.
#pragma once

#include "platform/ads/ad_network_state.h"
#include "platform/ads/ad_types.h"
#include "platform/core/math.h"
#include "platform/render/overlay.h"

namespace hotel {

// A banner of a size at an anchor position of the 1440 x 720 screen.
Rect creativeBannerArea(AdSize size, AdPosition position, float pixelsPerPoint);
// The close control of a full-screen creative, in its top-right corner.
Rect creativeCloseControl();

void drawCreative(OverlayPainter& painter, const CreativeView& view);

}  // namespace hotel
