// A loaded scene: its name and the root objects it owns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"

namespace hotel {

class Engine;

class Scene {
public:
    Scene(std::string name, Engine* engine) : name_(std::move(name)), engine_(engine) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine* engine() const { return engine_; }

    const std::vector<Owned<SceneObject>>& roots() const { return roots_; }
    SceneObject& addRoot(Owned<SceneObject> object, std::size_t index = SIZE_MAX);
    Owned<SceneObject> takeRoot(const SceneObject& object);
    // An object by path from a root ("panel3/doors/door1"); the first match in tree order.
    SceneObject* find(std::string_view path) const;
    // Every object whose path ends with the given segments, in depth-first order.
    void collect(std::string_view pathSuffix, std::vector<SceneObject*>& out, bool wholePathOnly) const;

private:
    std::string name_;
    Engine* engine_;
    std::vector<Owned<SceneObject>> roots_;
};

// Splits "a/b/c" into its names.
std::vector<std::string_view> splitPath(std::string_view path);

// Calls f on the object and every descendant, depth-first, parents before children.
// `f` may collect but not move or destroy objects.
template <class F>
void forEachInTree(SceneObject& object, F&& f) {
    f(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) forEachInTree(object.child(i), f);
}

// The same over the objects that are active in the tree only: an inactive object's subtree is skipped.
template <class F>
void forEachActiveInTree(SceneObject& object, F&& f) {
    if (!object.activeSelf() || object.destroyed()) return;
    f(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) forEachActiveInTree(object.child(i), f);
}

}  // namespace hotel
