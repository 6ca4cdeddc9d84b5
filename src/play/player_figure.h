// How a guest that plays an instrument looks: in the pose it was in, in what it wears there.
#pragma once

#include <vector>

#include "platform/core/scene_object.h"

namespace hotel {

class Image;

// Shows the standing or the seated player of `playing` (a guest's figure that plays an instrument), as the
// guest now stands or sits, and dresses it as that figure is dressed.
void playInThePose(SceneObject& character, SceneObject& playing);

// Whether the player of `playing` shows the pose the guest is in now.
bool playsInThePose(const SceneObject& character, const SceneObject& playing);

// The playing figure is the whole guest: the pictures of its standing, sitting and lying figures (and what
// they wear) are put away while it plays, kept in `hidden`, and shown again after. Only pictures: the
// feet, hands and lips go on working, so a guest that plays while it falls still lands on a stage or a
// floor.
void hidePose(SceneObject& character, std::vector<Ref<Image>>& hidden);
void showPose(std::vector<Ref<Image>>& hidden);

}  // namespace hotel
