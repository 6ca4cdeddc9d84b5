// Scene-file forms of the ad service's sizes and positions: a size is [width, height] in points, a
// position one of "top", "bottom", "topLeft", "topRight", "bottomLeft", "bottomRight", "center".
#pragma once

#include "platform/ads/ad_types.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void loadField(JsonIn j, AdSize& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, AdPosition& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void dumpField(const AdSize& v, JsonOut out);
void dumpField(const AdPosition& v, JsonOut out);

}  // namespace hotel
