// Field kinds of the physics components: bad values are refused at load with their pointer.
#pragma once

#include <string>

#include "platform/physics/physics_types.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void loadField(JsonIn j, BodyType& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, NonNegative<float>& v, LoadContext& ctx, const std::string& ptr,
               SceneObject& holder);
void loadField(JsonIn j, NonNegative<Vec2>& v, LoadContext& ctx, const std::string& ptr,
               SceneObject& holder);
void loadField(JsonIn j, Outline& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void dumpField(const BodyType& v, JsonOut out);
void dumpField(const NonNegative<float>& v, JsonOut out);
void dumpField(const NonNegative<Vec2>& v, JsonOut out);
void dumpField(const Outline& v, JsonOut out);

}  // namespace hotel
