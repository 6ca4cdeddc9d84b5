/*
 * Keeps the object tree: who owns whom, the order of siblings, what is active, and world
 * transforms worked out through the parents. Children belong to their parent and roots to their
 * scene; scene_ is kept on the root alone, so scene() and engine() climb there first. Process-wide
 * counters number the changes, so that a reader can compare numbers instead of walking the tree.
 * touch() gives an object a new transform version and then, through changed(), marks its ancestors
 * and tells the engine.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace hotel {

namespace {
// One clock serves all objects, so their versions can be compared: the larger is the later change,
// which lets transformVersion() take a maximum over ancestors.
std::atomic<std::uint64_t> transformClock{0};
std::atomic<std::uint64_t> treeClock{0};
std::atomic<std::uint64_t> drawClock{0};
}  // namespace

std::uint64_t treeVersion() { return treeClock.load(std::memory_order_relaxed); }
void treeChanged() { treeClock.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t drawChanges() { return drawClock.load(std::memory_order_relaxed); }

SceneObject::SceneObject(std::string name) : name_(std::move(name)) { touch(); }

SceneObject::~SceneObject() = default;

void SceneObject::touch() {
    version_ = ++transformClock;
    changed();
}

void SceneObject::changed() const {
    // Everything up to the root hears of it on the way to the engine.
    const std::uint64_t stamp = drawClock.fetch_add(1, std::memory_order_relaxed) + 1;
    const SceneObject* o = this;
    for (; o->parent_; o = o->parent_) o->subtreeChanged_ = stamp;
    o->subtreeChanged_ = stamp;
    // The loop has stopped at the root, the one object that knows its scene. A tree outside a
    // scene has no engine to tell.
    if (o->scene_)
        if (Engine* e = o->scene_->engine()) e->markChanged();
}

// The latest version among the object and its ancestors: with the object at 5, its parent at 9 and
// the root at 3, the answer is 9.
std::uint64_t SceneObject::transformVersion() const {
    // Kept until some transform changes anywhere: the physics asks for every body and collider each step,
    // and siblings share their ancestors' answer.
    const std::uint64_t now = transformClock.load(std::memory_order_relaxed);
    if (versionAt_ == now) return worldVersion_;
    // Just moved: nothing anywhere is newer (the physics writing back the bodies it moved).
    worldVersion_ = version_ == now || !parent_ ? version_ : std::max(version_, parent_->transformVersion());
    versionAt_ = now;
    return worldVersion_;
}

// Leaves the ancestor's own version out, so that moving it alone does not alter the answer. It is
// 0 for the ancestor itself; if `ancestor` is not above this object, the walk runs to the root.
std::uint64_t SceneObject::transformVersionBelow(const SceneObject& ancestor) const {
    std::uint64_t v = 0;
    for (const SceneObject* o = this; o && o != &ancestor; o = o->parent_) v = std::max(v, o->version_);
    return v;
}

void SceneObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_) c->onLayerChanged();
}

bool SceneObject::activeInTree() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !destroyed_;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    treeChanged();
    changed();
    refreshLiveInSubtree();
}

void SceneObject::refreshLiveInSubtree() {
    // Snapshot first: an activation handler may move or destroy objects of this subtree.
    std::vector<Ref<Component>> comps;
    forEachInTree(*this, [&](SceneObject& o) {
        for (auto& c : o.components_) comps.emplace_back(c.get());
    });
    // A link whose component an earlier handler destroyed gives null and is skipped.
    for (auto& c : comps)
        if (auto* live = c.get()) live->refreshLive();
}

SceneObject& SceneObject::child(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("child " + std::to_string(index) + " of '" + name_ + "' (it has " +
                                std::to_string(children_.size()) + ")");
    return *children_[index];
}

std::vector<SceneObject*> SceneObject::childList() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int SceneObject::siblingIndex() const {
    if (parent_) {
        auto& list = parent_->children_;
        return static_cast<int>(std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; }) - list.begin());
    }
    if (scene_) {
        auto& list = scene_->roots();
        return static_cast<int>(std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; }) - list.begin());
    }
    return 0;
}

bool SceneObject::isAncestorOf(const SceneObject& other) const {
    for (const SceneObject* o = other.parent_; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

// The caller gets the ownership, so dropping the result deletes the object. Null means that
// neither a parent nor a scene held it.
Owned<SceneObject> SceneObject::detachFromOwner() {
    treeChanged();
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        // Moving the owner out first leaves an empty slot, so the erase deletes nothing.
        auto out = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
        return out;
    }
    if (scene_) return scene_->takeRoot(*this);
    return nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ && (parent || scene_)) return;
    if (parent == this || (parent && isAncestorOf(*parent))) return;  // would make a cycle
    // These all depend on the present ancestors, so they are read before the object is detached.
    const Vec2 wp = worldPosition();
    const float wr = worldRotation();
    const Vec2 ws = worldScale();
    Scene* home = scene();
    const bool wasActive = activeInTree();

    auto self = detachFromOwner();
    if (!self) return;  // an object that is not in a tree cannot be moved
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
        treeChanged();
    } else if (home) {
        home->addRoot(std::move(self));
    }
    if (keepWorld) {
        // Turns the old world values into local ones under the new parent. With an unturned parent
        // at (10, 0) scaled by 2, an object at world (14, 0) with scale 1 gets position (2, 0) and
        // scale 0.5.
        const Affine inv = parent ? parent->worldMatrix().inverse() : Affine{};
        pos_ = inv.apply(wp);
        rot_ = normaliseDegrees(wr - (parent ? parent->worldRotation() : 0.0f));
        const Vec2 ps = parent ? parent->worldScale() : Vec2{1, 1};
        // A parent scale of 0 cannot be divided by, so that axis takes the world scale as it is.
        scale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
    }
    // Comes after the new parent is set, so that the change mark climbs the new ancestors.
    touch();
    // Handlers run last, with the place in the tree and the transform settled, and only if the
    // move changed whether the object is active.
    if (wasActive != activeInTree()) refreshLiveInSubtree();
}

SceneObject& SceneObject::adoptChild(Owned<SceneObject> child) {
    child->parent_ = this;
    child->scene_ = nullptr;
    // Needs parent_ set already, so that the change mark reaches this object and those above it.
    child->touch();
    children_.push_back(std::move(child));
    treeChanged();
    return *children_.back();
}

void SceneObject::setLastSibling() {
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        // Moves this one to the end and keeps the order of the rest: turning b in a, b, c, d gives
        // a, c, d, b.
        std::rotate(it, it + 1, list.end());
    } else if (scene_) {
        Scene* s = scene_;
        // addRoot() without an index appends, which makes this the last root.
        s->addRoot(s->takeRoot(*this));
    }
    treeChanged();
    changed();  // the draw order
}

// Takes the first living child of each name and does not go back: with two children called "a",
// the path "a/b" is looked up in the first alone.
SceneObject* SceneObject::findChild(std::string_view relativePath) const {
    const SceneObject* o = this;
    for (auto name : splitPath(relativePath)) {
        const SceneObject* next = nullptr;
        for (auto& c : o->children_)
            if (!c->destroyed_ && c->name_ == name) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        o = next;
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
    std::string out = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) out = o->name_ + "/" + out;
    return out;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

Engine* SceneObject::engine() const {
    Scene* s = scene();
    return s ? s->engine() : nullptr;
}

Affine SceneObject::worldMatrix() const {
    Affine m = localMatrix();
    // Each parent multiplies from the left, so a point passes through the object's own matrix
    // first and the root's last.
    for (const SceneObject* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
    return m;
}

// An object's own turn and scale do not move its origin, so the parent's matrix is enough.
Vec2 SceneObject::worldPosition() const { return parent_ ? parent_->worldMatrix().apply(pos_) : pos_; }

void SceneObject::setWorldPosition(Vec2 p) {
    // Under a parent scaled to 0 the inverse is all zeros, and the local position becomes (0, 0).
    pos_ = parent_ ? parent_->worldMatrix().inverse().apply(p) : p;
    touchPlaced();
}

float SceneObject::worldRotation() const {
    float r = 0;
    for (const SceneObject* o = this; o; o = o->parent_) r += o->rot_;
    // Turns of 170 and 30 add up to 200, which is given as -160.
    return normaliseDegrees(r);
}

void SceneObject::setWorldRotation(float degrees) {
    rot_ = normaliseDegrees(degrees - (parent_ ? parent_->worldRotation() : 0.0f));
    touch();
}

// Multiplies axis by axis and ignores rotation: a child turned 90 degrees under a parent scaled
// (2, 1) still reports (2, 1).
Vec2 SceneObject::worldScale() const {
    Vec2 s = scale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s = mul(s, o->scale_);
    return s;
}

Component& SceneObject::addComponent(Owned<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    treeChanged();
    // By now the component has its owner and its place in the list, which attach() may look at.
    // Without an engine it is only stored.
    if (engine()) {
        ref.attach();
    }
    return ref;
}

}  // namespace hotel
