// What the main camera sees and where on the screen it is drawn.
#pragma once

#include "platform/core/math.h"

namespace hotel {

// The screen area the game is drawn into (letterboxed to 2:1) and the main camera's mapping of it.
struct Viewport {
    float x = 0, y = 0, w = kReferenceWidth, h = kReferenceHeight;
};

class Camera {
public:
    float size = 5.0f;  // half the visible height in world units
    Vec2 centre{};

    Vec2 screenToWorld(Vec2 screen, const Viewport& vp) const {
        const float u = (screen.x - vp.x) / vp.w, v = (screen.y - vp.y) / vp.h;
        const float halfH = size, halfW = size * 2.0f;
        return {centre.x + (u - 0.5f) * 2 * halfW, centre.y + (0.5f - v) * 2 * halfH};
    }
    Vec2 worldToScreen(Vec2 world, const Viewport& vp) const {
        const float halfH = size, halfW = size * 2.0f;
        const float u = (world.x - centre.x) / (2 * halfW) + 0.5f, v = 0.5f - (world.y - centre.y) / (2 * halfH);
        return {vp.x + u * vp.w, vp.y + v * vp.h};
    }
};

}  // namespace hotel
