// The value types' few steps that need <cmath>, out of line so that every header that holds a Vec2 needs
// none of it.
#include "platform/core/math.h"

#include <cmath>

namespace hotel {

float Vec2::length() const { return std::hypot(x, y); }

Rect Rect::united(const Rect& o) const {
    return {{std::fmin(min.x, o.min.x), std::fmin(min.y, o.min.y)}, {std::fmax(max.x, o.max.x), std::fmax(max.y, o.max.y)}};
}

Affine Affine::trs(Vec2 t, float degrees, Vec2 s) {
    // Most objects are not turned: their matrix needs no trigonometry. sin(±0) is that same zero, whose
    // sign a mirrored picture's angle depends on.
    if (degrees == 0) return {s.x, degrees * s.x, -degrees * s.y, s.y, t.x, t.y};
    const float r = degrees * kPi / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

float normaliseDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r <= -180.0f) r += 360.0f;
    return r;
}

}  // namespace hotel
