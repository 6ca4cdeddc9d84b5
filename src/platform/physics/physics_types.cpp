// Names of body types and the check that keeps outlines Box2D cannot take out of the simulation.
#include "platform/physics/physics_types.h"

#include <cmath>

#include <box2d/box2d.h>

namespace hotel {

const char* bodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::Dynamic: return "dynamic";
        case BodyType::Kinematic: return "kinematic";
        case BodyType::Static: return "static";
    }
    return "dynamic";
}

std::string outlineProblem(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices))
        return "a polygon has 3 to " + std::to_string(b2_maxPolygonVertices) + " corners, got " + std::to_string(n);
    for (std::size_t i = 0; i < n; ++i)
        if ((p[(i + 1) % n] - p[i]).length() < b2_linearSlop) return "corners " + std::to_string(i) + " and " +
                                                                     std::to_string((i + 1) % n) + " coincide";
    // Convex and not flat: every turn goes the same way, and the polygon has an area.
    float area = 0;
    int turn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        area += a.x * b.y - b.x * a.y;
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int side = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (side == 0 || (turn != 0 && side != turn)) return "the corners do not go round a convex polygon";
        turn = side;
    }
    if (std::abs(area) * 0.5f < 1e-5f) return "the polygon is flat";
    return {};
}

}  // namespace hotel
