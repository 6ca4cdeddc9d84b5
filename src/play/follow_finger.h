// The one way a dragged thing follows the finger: the pointer, through the main camera (orthographic, so
// depth plays no part), gives its world position.
#pragma once

namespace hotel {

class Engine;
class SceneObject;

void followFinger(Engine& engine, SceneObject& dragged);

}  // namespace hotel
