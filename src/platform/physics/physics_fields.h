// Codecs of the physics components' scene fields: bad values are refused at load with their pointer.
#pragma once

#include <string>

#include "platform/physics/physics_types.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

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
