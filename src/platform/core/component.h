// Base of everything attached to a scene object: pictures, controls, bodies, sounds and behaviours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json_slot.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hotel {

class SceneObject;
class Engine;
struct ComponentClass;

// What the renderer draws of a component, so that its walk needs no cast.
enum class DrawKind : std::uint8_t { None, Image, Text, Particles };

class Component {
public:
    static constexpr bool kIsBehaviour = false;
    template <class T>
    static constexpr bool overridesDrag() { return false; }
    template <class T>
    static constexpr bool overridesStay() { return false; }
    template <class T>
    static constexpr bool overridesFrame() { return false; }

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *owner_; }
    Engine& engine() const;
    const ComponentClass& componentClass() const { return *class_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, attached to a running scene, and its object active in the tree.
    bool live() const { return live_; }
    bool attached() const { return attached_; }

    // What links to this hold on to; it expires when this is destroyed.
    const Lifetime& linkToken() const { return life_; }
    bool isBehaviour() const { return isBehaviour_; }
    DrawKind drawKind() const { return drawKind_; }

    // A point in world units that lies on this component, for pointer hit tests.
    virtual bool hitTest(Vec2 /*world*/) const { return false; }
    // What it covers on screen in world units, for scripted targets and the debug view.
    virtual std::optional<Rect> worldBounds() const { return std::nullopt; }
    // Adds this component's part of the state dump to its object's entry.
    virtual void dump(JsonOut /*objectEntry*/) const {}
    // Places its object before any handler of the tree runs (a UI rectangle lays itself out here).
    virtual void applyLayout() {}

protected:
    bool isBehaviour_ = false;  // set by Behaviour, so frame walks need no cast
    DrawKind drawKind_ = DrawKind::None;  // set by the drawn kinds

    virtual void onAttached() {}
    virtual void onLiveChanged(bool /*live*/) {}
    virtual void onDetached() {}
    virtual void onLayerChanged() {}

private:
    friend class SceneObject;
    friend class Registry;
    friend class Engine;

    void attach();
    void detach();
    void refreshLive();

    SceneObject* owner_ = nullptr;
    const ComponentClass* class_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool attached_ = false;
    Lifetime life_;
};

}  // namespace hotel
