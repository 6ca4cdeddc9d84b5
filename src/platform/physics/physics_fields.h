// Value types of the physics components' scene fields, with codecs that refuse bad values at load.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/reflect.h"

namespace hotel {

enum class BodyType { Dynamic, Kinematic, Static };
const char* bodyTypeName(BodyType type);

// A length or size that a scene may not give as negative.
template <class T>
struct NonNegative {
    T value{};
};

// The corners of a convex polygon in its object's own units, in order around it (either way round).
struct Outline {
    std::vector<Vec2> points;
};

// Why an outline cannot be a collider (3 to 8 distinct corners of a convex, non-flat polygon); empty when it can.
std::string outlineProblem(const std::vector<Vec2>& points);

template <>
struct Codec<BodyType> {
    static void load(const nlohmann::json& j, BodyType& v, LoadContext& ctx, const std::string& ptr, SceneObject&);
    static nlohmann::json dump(const BodyType& v) { return bodyTypeName(v); }
    static void copy(const BodyType& a, BodyType& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<NonNegative<float>> {
    static void load(const nlohmann::json& j, NonNegative<float>& v, LoadContext& ctx, const std::string& ptr,
                     SceneObject&);
    static nlohmann::json dump(const NonNegative<float>& v) { return v.value; }
    static void copy(const NonNegative<float>& a, NonNegative<float>& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<NonNegative<Vec2>> {
    static void load(const nlohmann::json& j, NonNegative<Vec2>& v, LoadContext& ctx, const std::string& ptr,
                     SceneObject&);
    static nlohmann::json dump(const NonNegative<Vec2>& v) { return {v.value.x, v.value.y}; }
    static void copy(const NonNegative<Vec2>& a, NonNegative<Vec2>& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<Outline> {
    static void load(const nlohmann::json& j, Outline& v, LoadContext& ctx, const std::string& ptr, SceneObject&);
    static nlohmann::json dump(const Outline& v);
    static void copy(const Outline& a, Outline& b, const CopyMap&) { b = a; }
};

}  // namespace hotel
