// How animation states are written in scene files (see docs/animation-and-particles.md) and copied.
#pragma once

#include "platform/animation/animation_state.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

template <>
struct Codec<AnimationStates> {
    static void load(JsonIn j, AnimationStates& v, LoadContext& ctx, const std::string& ptr,
                     SceneObject& holder);
    static void dump(const AnimationStates& v, JsonOut out);
    static void copy(const AnimationStates& a, AnimationStates& b, const CopyMap& map);
};

}  // namespace hotel
