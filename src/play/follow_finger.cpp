/*
 * Places the dragged object where the pointer falls in the camera's view at the moment of the
 * call.
 */
#include "play/follow_finger.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"

namespace hotel {

void followFinger(Engine& engine, SceneObject& dragged) {
    dragged.setWorldPosition(engine.camera().screenToWorld(engine.input().pointer(), engine.viewport()));
}

}  // namespace hotel
