// Placing collider shapes and turning them into Box2D shapes; checks keep degenerate ones out of Box2D.
#include "platform/physics/collider_shape.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/scene_bounds.h"
#include "platform/physics/physics_types.h"

namespace hotel {

ColliderShape ColliderShape::placed(const Affine& map, Vec2 worldScale) const {
    ColliderShape out;
    out.circle = circle;
    out.centre = map.apply(centre);
    out.radius = radius * std::max(std::abs(worldScale.x), std::abs(worldScale.y));
    out.points.reserve(points.size());
    for (auto p : points) out.points.push_back(map.apply(p));
    return out;
}

bool ColliderShape::solid() const {
    // Box2D asserts on shapes far past the scene (a radius of 1e20, a corner of 1e20, a box scaled 3e38):
    // one that reaches so far is nothing, like one scaled to zero. The comparisons are false for NaN.
    const auto near = [](Vec2 p) { return std::abs(p.x) <= kMaxWorldExtent && std::abs(p.y) <= kMaxWorldExtent; };
    if (circle) return radius >= b2_linearSlop && radius <= kMaxWorldExtent && near(centre);
    for (auto p : points)
        if (!near(p)) return false;
    return outlineProblem(points).empty();
}

bool ColliderShape::near(const ColliderShape& o, float tol) const {
    if (circle != o.circle || points.size() != o.points.size()) return false;
    auto close = [tol](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; };
    if (circle) return close(centre, o.centre) && std::abs(radius - o.radius) <= tol;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!close(points[i], o.points[i])) return false;
    return true;
}

bool ColliderShape::contains(Vec2 p) const {
    if (circle) return (p - centre).length() <= radius;
    if (!solid()) return false;
    b2PolygonShape poly;
    toPolygon(poly);
    b2Transform identity;
    identity.SetIdentity();
    return poly.TestPoint(identity, {p.x, p.y});
}

Rect ColliderShape::bounds() const {
    if (circle) return {{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}};
    if (points.empty()) return {};
    Rect r{points[0], points[0]};
    for (auto q : points) r = r.united({q, q});
    return r;
}

void ColliderShape::toPolygon(b2PolygonShape& out) const {
    b2Vec2 v[b2_maxPolygonVertices];
    const int n = static_cast<int>(std::min<std::size_t>(points.size(), b2_maxPolygonVertices));
    for (int i = 0; i < n; ++i) v[i] = {points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].y};
    out.Set(v, n);
}

void ColliderShape::toCircle(b2CircleShape& out) const {
    out.m_p = {centre.x, centre.y};
    out.m_radius = radius;
}

}  // namespace hotel
