// Turns pointer and key input into presses, clicks, drags and the selected control.
#pragma once

#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace hotel {

class Engine;
class Behaviour;

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void process(const std::vector<InputEvent>& events);

    // The control selected by the last pointer-down on an enabled button; empty when none.
    SceneObject* selected() const { return selected_.get(); }
    std::string selectedName() const { return selected_ ? selected_->name() : std::string(); }
    void setSelected(SceneObject* object) { selected_.reset(object); }

    // The topmost object under a world point that takes pointer events, or null.
    SceneObject* hitTest(Vec2 world) const;
    bool dragging() const { return dragging_; }
    // A drag in progress holds this object: it keeps its drag and its sequences even while a place switch
    // hides it, until the finger lifts.
    SceneObject* held() const { return dragging_ ? dragTarget_.get() : nullptr; }
    bool holds(const SceneObject& o) const { return held() == &o; }

    // Movement in reference pixels before a press becomes a drag.
    float dragThreshold = 10.0f;

private:
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    PointerData data(Vec2 screen) const;
    void sendDrag(void (Behaviour::*handler)(const PointerData&), const char* name, const PointerData& d);

    Engine& engine_;
    Ref<SceneObject> selected_;
    Ref<SceneObject> pressTarget_;
    Ref<SceneObject> dragTarget_;
    Vec2 pressScreen_{};
    bool pressed_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
};

}  // namespace hotel
