// Scene-file forms of the ad service's sizes and positions: a size is [width, height] in points, a
// position one of "top", "bottom", "topLeft", "topRight", "bottomLeft", "bottomRight", "center".
#pragma once

#include "platform/ads/ad_types.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void loadField(const nlohmann::json& j, AdSize& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(const nlohmann::json& j, AdPosition& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void dumpField(const AdSize& v, nlohmann::json& out);
void dumpField(const AdPosition& v, nlohmann::json& out);

}  // namespace hotel
