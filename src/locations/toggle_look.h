// The look of the hotel's switchable pictures: never hidden, "off" is white at alpha 5/255, "on" opaque white.
#pragma once

#include "platform/scene_object.h"
#include "platform/ui/image.h"

namespace hotel {

constexpr Color kSwitchedOn{1, 1, 1, 1};
constexpr Color kSwitchedOff{1, 1, 1, 5.0f / 255.0f};

inline void showSwitchedOn(SceneObject& picture) { picture.ref<Image>().label("image")->color = kSwitchedOn; }
inline void showSwitchedOff(SceneObject& picture) { picture.ref<Image>().label("image")->color = kSwitchedOff; }

}  // namespace hotel
