// Named animation states as scene data: keyframe tracks on an object's position, rotation, scale, its
// picture's colour, alpha and sprite, and a child's active flag; sampled at a time and applied.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/asset_ids.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace hotel {

enum class TrackProperty { Position, Rotation, Scale, Color, Alpha, Active, Sprite };
enum class Interpolation { Linear, Step };

struct AnimationKey {
    float time = 0;
    std::array<float, 4> value{};  // as many parts as the property has; active: 0 or 1
    SpriteId sprite;                // sprite tracks only
};

struct AnimationTrack {
    std::string targetPath;  // below the player's object; empty: the object itself
    Ref<SceneObject> target;
    TrackProperty property = TrackProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<AnimationKey> keys;  // time order, at least one
};

struct AnimationState {
    std::string name;
    bool loop = false;
    bool isDefault = false;
    float length = 0;  // seconds; the last key's time unless the scene sets it
    std::vector<AnimationTrack> tracks;
};

struct AnimationStates {
    std::vector<AnimationState> list;
    const AnimationState* find(const std::string& name) const;
    const AnimationState* defaultState() const;
};

const char* propertyName(TrackProperty p);
// How many numbers a key of the property holds (0 for sprites).
int valueCount(TrackProperty p);
bool needsImage(TrackProperty p);

// The track's value at `time`: held before the first and after the last key, stepped or blended between.
std::array<float, 4> sampleValue(const AnimationTrack& track, float time);
// The key in force at `time` for stepped tracks: the last whose time has come (the first before any).
const AnimationKey& keyAt(const AnimationTrack& track, float time);
// Sets the track's property on its target; a target gone since the load is skipped.
void applyTrack(const AnimationTrack& track, float time);

}  // namespace hotel
