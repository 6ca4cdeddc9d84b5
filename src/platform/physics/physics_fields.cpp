// Codecs of the physics fields: body types by name, sizes that are not negative, convex outlines.
#include "platform/physics/physics_fields.h"

#include <cmath>

#include "platform/core/scene_bounds.h"
#include "platform/services/content_file.h"
#include "platform/scene_io/field_json.h"

namespace hotel {

// Converts the physics fields from JSON and back. Each loadField returns at the first check that
// fails and assigns v only after the last one, so a refused value leaves the field as it was. Each
// dumpField writes the form that its loadField reads, so a change to one side needs the same
// change on the other.
void loadField(JsonIn in, BodyType& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        // Comparing with bodyTypeName keeps loading and dumping on the same spelling; "Static"
        // with a capital is refused. A new body type has to join this list to be loadable.
        for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
            if (s == bodyTypeName(t)) {
                v = t;
                return;
            }
    }
    ctx.error(ptr, "a body type is \"dynamic\", \"kinematic\" or \"static\", got " + j.dump());
}

void loadField(JsonIn in, NonNegative<float>& v, LoadContext& ctx, const std::string& ptr,
               SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (!j.is_number()) return ctx.error(ptr, "expected a number, got " + std::string(j.type_name()));
    const auto x = finiteFloat(j);
    if (!x) return ctx.error(ptr, "number " + j.dump() + " is out of range");
    // Written as a negated >= so that NaN, for which every comparison is false, would be refused
    // too. Zero passes.
    if (!(*x >= 0)) return ctx.error(ptr, "cannot be negative, got " + j.dump());
    if (auto why = outOfRange(*x, {0, kMaxShapeSize}); !why.empty()) return ctx.error(ptr, why);
    v.value = *x;
}

void loadField(JsonIn in, NonNegative<Vec2>& v, LoadContext& ctx, const std::string& ptr,
               SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    float xy[2];
    if (!detail::loadNumbers(j, xy, 2, ctx, ptr, "[x, y]")) return;
    // Both signs are checked before either upper limit: with x too large and y at -1, the error is
    // about y, at ptr/1.
    for (int i = 0; i < 2; ++i)
        if (!(xy[i] >= 0) || !std::isfinite(xy[i]))
            return ctx.error(ptr + "/" + std::to_string(i), "a size cannot be negative, got " + j[i].dump());
    for (int i = 0; i < 2; ++i)
        if (auto why = outOfRange(xy[i], {0, kMaxShapeSize}); !why.empty())
            return ctx.error(ptr + "/" + std::to_string(i), why);
    v.value = {xy[0], xy[1]};
}

// Corners gather in a local list, so a bad one halfway through leaves no partial outline in v. An
// error in the y of the third corner points to ptr/2/1.
void loadField(JsonIn in, Outline& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (!j.is_array()) return ctx.error(ptr, "expected a list of [x, y] corners, got " + std::string(j.type_name()));
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < j.size(); ++i) {
        float xy[2];
        if (!detail::loadNumbers(j[i], xy, 2, ctx, ptr + "/" + std::to_string(i), "[x, y]")) return;
        for (int k = 0; k < 2; ++k)
            if (auto why = outOfRange(xy[k], kCoordinateRange); !why.empty())
                return ctx.error(ptr + "/" + std::to_string(i) + "/" + std::to_string(k), why);
        points.push_back({xy[0], xy[1]});
    }
    // Needs the complete list, because convexity is judged over three successive corners, wrapping
    // round at the end: (0,0), (1,0), (2,0) are each in order but make no turn, and are refused.
    if (auto why = outlineProblem(points); !why.empty()) return ctx.error(ptr, why);
    v.points = std::move(points);
}

void dumpField(const BodyType& v, JsonOut out) { jsonOf(out) = bodyTypeName(v); }
void dumpField(const NonNegative<float>& v, JsonOut out) { jsonOf(out) = v.value; }
// Two numbers in braces become a JSON array, [x, y], not an object.
void dumpField(const NonNegative<Vec2>& v, JsonOut out) { jsonOf(out) = {v.value.x, v.value.y}; }

void dumpField(const Outline& v, JsonOut slot) {
    nlohmann::json& out = jsonOf(slot);
    // Starting from an array makes an outline without points dump as [] and not null, though
    // loading refuses fewer than 3 corners.
    out = nlohmann::json::array();
    for (auto p : v.points) out.push_back({p.x, p.y});
}

}  // namespace hotel
