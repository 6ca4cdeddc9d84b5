// What a contact or trigger handler is told about the touch.
#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hotel {

class SceneObject;
class Component;

struct Contact {
    // The touched object: the object that carries the other body, or the other collider's object when it
    // has no body (for a trigger: the other collider's object).
    Ref<SceneObject> other;
    Ref<Component> otherCollider;
    Ref<Component> ownCollider;
    Vec2 point{};
    Vec2 normal{};
};

}  // namespace hotel
