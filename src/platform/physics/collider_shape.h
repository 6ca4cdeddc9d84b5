// A collider's shape as plain numbers: in its object's units, or placed in a body's frame or the world.
#pragma once

#include <vector>

#include "platform/core/math.h"

class b2Shape;
class b2PolygonShape;
class b2CircleShape;

namespace hotel {

struct ColliderShape {
    bool circle = false;
    std::vector<Vec2> points;  // polygon corners, in order around it
    Vec2 centre{};
    float radius = 0;

    // Placed by an affine map; a circle's radius grows with the larger of the two world scales.
    ColliderShape placed(const Affine& map, Vec2 worldScale) const;
    // Big enough in every direction to become a simulated shape (a zero scale makes it nothing).
    bool solid() const;
    bool near(const ColliderShape& other, float tolerance) const;
    bool contains(Vec2 p) const;
    Rect bounds() const;

    // Only for solid shapes.
    void toPolygon(b2PolygonShape& out) const;
    void toCircle(b2CircleShape& out) const;
};

}  // namespace hotel
