// Field kinds of the physics components: bad values are refused at load with their pointer.
#pragma once

#include <string>

#include "platform/physics/physics_types.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void loadField(const nlohmann::json& j, BodyType& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(const nlohmann::json& j, NonNegative<float>& v, LoadContext& ctx, const std::string& ptr,
               SceneObject& holder);
void loadField(const nlohmann::json& j, NonNegative<Vec2>& v, LoadContext& ctx, const std::string& ptr,
               SceneObject& holder);
void loadField(const nlohmann::json& j, Outline& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void dumpField(const BodyType& v, nlohmann::json& out);
void dumpField(const NonNegative<float>& v, nlohmann::json& out);
void dumpField(const NonNegative<Vec2>& v, nlohmann::json& out);
void dumpField(const Outline& v, nlohmann::json& out);

}  // namespace hotel
