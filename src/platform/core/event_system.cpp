#include "platform/core/event_system.h"

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/press_handler.h"
#include "platform/core/registry.h"

namespace hotel {

namespace {
// Children are drawn over their parent and later siblings over earlier ones, so the search runs the
// draw order backwards.
SceneObject* hitInTree(SceneObject& o, Vec2 world) {
    if (!o.activeInTree()) return nullptr;
    auto children = o.childList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* hit = hitInTree(**it, world)) return hit;
    for (auto& c : o.components())
        if (c->live() && c->hitTest(world)) return &o;
    return nullptr;
}

PressHandler* livePressHandler(Component& c) { return c.live() ? dynamic_cast<PressHandler*>(&c) : nullptr; }

bool takesPresses(const SceneObject& o) {
    for (auto& c : o.components())
        if (livePressHandler(*c)) return true;
    return false;
}

// The nearest object at or above `o` that takes presses: one with a live press handler.
SceneObject* pressHandler(SceneObject* o) {
    for (; o; o = o->parent())
        if (takesPresses(*o)) return o;
    return nullptr;
}

// Tells each live press handler of an object, the selecting ones (buttons) first; a handler that a
// call before it took out of play is skipped.
void tellHandlers(SceneObject& o, void (PressHandler::*what)()) {
    std::vector<Ref<Component>> order;
    for (bool selecting : {true, false})
        for (auto& c : o.components())
            if (auto* h = livePressHandler(*c); h && h->selectsControl() == selecting) order.emplace_back(c.get());
    for (auto& ref : order)
        if (Component* c = ref.get())
            if (auto* h = livePressHandler(*c)) (h->*what)();
}

bool selectsControl(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* h = livePressHandler(*c); h && h->selectsControl()) return true;
    return false;
}

SceneObject* dragHandler(SceneObject* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (c->live() && c->attached() && c->componentClass().handlesDrag) return o;
    return nullptr;
}
}  // namespace

SceneObject* EventSystem::hitTest(Vec2 world) const {
    auto roots = engine_.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (auto* hit = hitInTree(**it, world)) return hit;
    return nullptr;
}

PointerData EventSystem::data(Vec2 screen) const {
    return {screen, engine_.camera().screenToWorld(screen, engine_.viewport()), pressScreen_};
}

void EventSystem::process(const std::vector<InputEvent>& events) {
    Input& in = engine_.input();
    for (const auto& e : events) {
        switch (e.kind) {
            case InputKind::PointerDown: pointerDown(e.screen); break;
            case InputKind::PointerMove: pointerMove(e.screen); break;
            case InputKind::PointerUp: pointerUp(e.screen); break;
            case InputKind::Back: in.back_ = true; break;
        }
    }
}

void EventSystem::pointerDown(Vec2 screen) {
    Input& in = engine_.input();
    if (pressed_) pointerUp(screen);  // a lost release: finish the old press first
    in.pointer_ = screen;
    in.down_ = true;
    pressed_ = true;
    dragging_ = false;
    pressScreen_ = screen;
    const PointerData d = data(screen);
    SceneObject* hit = hitTest(d.world);

    SceneObject* target = pressHandler(hit);
    pressTarget_.reset(target);
    eligibleForClick_ = target != nullptr;
    selected_.reset(target && selectsControl(*target) ? target : nullptr);
    if (target) tellHandlers(*target, &PressHandler::pressed);
    dragTarget_.reset(dragHandler(hit));
}

void EventSystem::pointerMove(Vec2 screen) {
    Input& in = engine_.input();
    in.pointer_ = screen;
    if (!pressed_) return;
    const PointerData d = data(screen);
    if (!dragging_ && dragTarget_) {
        const float scale = engine_.viewport().w / kReferenceWidth;
        if ((screen - pressScreen_).length() >= dragThreshold * scale) {
            dragging_ = true;
            // A drag of something else than the pressed control cancels its click.
            if (pressTarget_ && pressTarget_.get() != dragTarget_.get()) {
                tellHandlers(*pressTarget_, &PressHandler::released);
                pressTarget_.reset();
                eligibleForClick_ = false;
            }
            sendDrag(&Behaviour::onDragBegin, "onDragBegin", d);
        }
    }
    if (dragging_) sendDrag(&Behaviour::onDragStep, "onDragStep", d);
}

void EventSystem::pointerUp(Vec2 screen) {
    Input& in = engine_.input();
    in.pointer_ = screen;
    in.down_ = false;
    if (!pressed_) return;
    pressed_ = false;
    const PointerData d = data(screen);
    if (SceneObject* target = pressTarget_.get()) {
        tellHandlers(*target, &PressHandler::released);
        if (eligibleForClick_ && pressTarget_ && pressHandler(hitTest(d.world)) == pressTarget_.get())
            tellHandlers(*pressTarget_, &PressHandler::clicked);
    }
    if (dragging_) sendDrag(&Behaviour::onDragEnd, "onDragEnd", d);
    dragging_ = false;
    pressTarget_.reset();
    dragTarget_.reset();
}

void EventSystem::sendDrag(void (Behaviour::*handler)(const PointerData&), const char* name, const PointerData& d) {
    SceneObject* target = dragTarget_.get();
    if (!target) return;
    // Once begun, a drag stays with its object until the finger lifts, even when a hidden ancestor (its
    // place, switched away under the finger) takes it out of play; only hiding the object itself ends it.
    const auto reached = [&](const Component& c) {
        return c.attached() && c.enabled() && (c.live() || (dragging_ && target->activeSelf()));
    };
    std::vector<Ref<Component>> list;
    for (auto& c : target->components())
        if (reached(*c) && c->componentClass().handlesDrag) list.emplace_back(c.get());
    for (auto& ref : list) {
        auto* b = static_cast<Behaviour*>(ref.get());
        if (b && b->live()) engine_.ensureStarted(*b);
        if (b && reached(*b)) engine_.invoke(*b, name, [&] { (b->*handler)(d); });
    }
}

}  // namespace hotel
