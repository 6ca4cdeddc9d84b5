// Codecs of the physics fields: body types by name, sizes that are not negative, convex outlines.
#include "platform/physics/physics_fields.h"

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

void Codec<BodyType>::load(const nlohmann::json& j, BodyType& v, LoadContext& ctx, const std::string& ptr,
                           SceneObject&) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
            if (s == bodyTypeName(t)) {
                v = t;
                return;
            }
    }
    ctx.error(ptr, "a body type is \"dynamic\", \"kinematic\" or \"static\", got " + j.dump());
}

void Codec<NonNegative<float>>::load(const nlohmann::json& j, NonNegative<float>& v, LoadContext& ctx,
                                     const std::string& ptr, SceneObject&) {
    if (!j.is_number()) return ctx.error(ptr, "expected a number, got " + std::string(j.type_name()));
    const float x = j.get<float>();
    if (!(x >= 0) || !std::isfinite(x)) return ctx.error(ptr, "cannot be negative, got " + j.dump());
    v.value = x;
}

void Codec<NonNegative<Vec2>>::load(const nlohmann::json& j, NonNegative<Vec2>& v, LoadContext& ctx,
                                    const std::string& ptr, SceneObject&) {
    float xy[2];
    if (!detail::loadNumbers(j, xy, 2, ctx, ptr, "[x, y]")) return;
    for (int i = 0; i < 2; ++i)
        if (!(xy[i] >= 0) || !std::isfinite(xy[i]))
            return ctx.error(ptr + "/" + std::to_string(i), "a size cannot be negative, got " + j[i].dump());
    v.value = {xy[0], xy[1]};
}

void Codec<Outline>::load(const nlohmann::json& j, Outline& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    if (!j.is_array()) return ctx.error(ptr, "expected a list of [x, y] corners, got " + std::string(j.type_name()));
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < j.size(); ++i) {
        float xy[2];
        if (!detail::loadNumbers(j[i], xy, 2, ctx, ptr + "/" + std::to_string(i), "[x, y]")) return;
        points.push_back({xy[0], xy[1]});
    }
    if (auto why = outlineProblem(points); !why.empty()) return ctx.error(ptr, why);
    v.points = std::move(points);
}

nlohmann::json Codec<Outline>::dump(const Outline& v) {
    auto out = nlohmann::json::array();
    for (auto p : v.points) out.push_back({p.x, p.y});
    return out;
}

}  // namespace hotel
