// A named node of a scene: activation, tag, layer, transform, ordered children and components.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/owned.h"
#include "platform/core/ref.h"

namespace hotel {

class Scene;
class Engine;

// Bumped whenever any tree changes shape: an object added, moved, re-ordered, shown, hidden or destroyed, a
// component added. What is derived from the trees (the engine's list of behaviours) is kept until it moves.
std::uint64_t treeVersion();
void treeChanged();
// Counts every change to what is drawn, in any tree (SceneObject::changed).
std::uint64_t drawChanges();

class SceneObject {
public:
    explicit SceneObject(std::string name = "object");
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInTree() const;
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // Throws std::out_of_range, which the engine reports like a broken link.
    SceneObject& child(std::size_t index) const;
    std::vector<SceneObject*> childList() const;
    int siblingIndex() const;
    // Re-parents under `parent` (null: a root of the same scene) keeping world position, rotation and scale.
    void setParent(SceneObject* parent, bool keepWorld = true);
    void setLastSibling();
    // Appends an object that is not in any tree yet as the last child, keeping its local transform.
    SceneObject& adoptChild(Owned<SceneObject> child);
    bool isAncestorOf(const SceneObject& other) const;
    // A child by relative path of names ("doors/door1"); null when none.
    SceneObject* findChild(std::string_view relativePath) const;
    std::string path() const;
    SceneObject& root();
    Scene* scene() const;
    Engine* engine() const;

    // Local transform.
    Vec2 localPosition() const { return pos_; }
    void setLocalPosition(Vec2 p) {
        pos_ = p;
        touchPlaced();
    }
    float localRotation() const { return rot_; }
    void setLocalRotation(float degrees) { rot_ = degrees; touch(); }
    Vec2 localScale() const { return scale_; }
    void setLocalScale(Vec2 s) { scale_ = s; touch(); }
    Affine localMatrix() const { return Affine::trs(pos_, rot_, scale_); }

    // World transform (the scale is the product of the scales up the tree).
    Affine worldMatrix() const;
    Vec2 worldPosition() const;
    void setWorldPosition(Vec2 p);
    float worldRotation() const;
    void setWorldRotation(float degrees);
    Vec2 worldScale() const;
    Vec2 localToWorld(Vec2 p) const { return worldMatrix().apply(p); }
    Vec2 worldToLocal(Vec2 p) const { return worldMatrix().inverse().apply(p); }
    // Bumped whenever this object's or an ancestor's transform changes, or its parent does.
    std::uint64_t transformVersion() const;
    // The same for the part of the chain below `ancestor`: this object and those between, not the ancestor's
    // own transform (a piece welded to a body moves in that body's frame only when this changes).
    std::uint64_t transformVersionBelow(const SceneObject& ancestor) const;
    // Bumped only when code sets this object's own position, even to the value it had: the physics holds a
    // body there for its next step (a finger that rests still on a dragged thing).
    std::uint64_t placedVersion() const { return placed_; }

    // Components.
    Component& addComponent(Owned<Component> component);
    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(addComponent(makeOwned<T>(std::forward<Args>(args)...)));
    }
    const std::vector<Owned<Component>>& components() const { return components_; }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = as<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    Ref<T> ref() const {
        return Ref<T>(get<T>());
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = as<T>(*c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const;

    // What links to this hold on to; it expires when this is destroyed.
    const Lifetime& linkToken() const { return life_; }

    // Tells the engine that what is drawn here has changed (the visual setters of components call it).
    void changed() const;
    // drawChanges() as it was when something drawn in this object's subtree last changed: a renderer may
    // keep what it drew of a subtree that has not changed since (as long as no tree changed shape).
    std::uint64_t subtreeChanged() const { return subtreeChanged_; }

private:
    friend class Scene;
    friend class Engine;

    // A class that nothing derives from is known by its type alone, without a cast's walk of the bases
    // (the renderer and the physics ask for a few of them on every frame).
    template <class T>
    static T* as(Component& c) {
        if constexpr (std::is_final_v<T>)
            return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
        else
            return dynamic_cast<T*>(&c);
    }

    void touch();
    void touchPlaced() {
        touch();
        placed_ = version_;
    }
    void refreshLiveInSubtree();
    void notifyLayerChanged();
    Owned<SceneObject> detachFromOwner();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<Owned<SceneObject>> children_;
    std::vector<Owned<Component>> components_;
    Vec2 pos_{};
    float rot_ = 0;
    Vec2 scale_{1, 1};
    std::uint64_t version_ = 0;
    std::uint64_t placed_ = 0;
    mutable std::uint64_t worldVersion_ = 0;  // transformVersion() as it was when the clock read versionAt_
    mutable std::uint64_t versionAt_ = 0;
    mutable std::uint64_t subtreeChanged_ = 0;
    Lifetime life_;
};

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInTree()) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace hotel
