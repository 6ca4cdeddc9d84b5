// How a guest that plays an instrument looks: in the pose it was in, in what it wears there.
#pragma once

#include "platform/core/scene_object.h"

namespace hotel {

// Shows the standing or the seated player of `playing` (a guest's figure that plays an instrument), as the
// guest now stands or sits, and dresses it as that figure is dressed.
void playInThePose(SceneObject& character, SceneObject& playing);

}  // namespace hotel
