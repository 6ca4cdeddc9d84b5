/*
 * Moves root objects in and out of a scene and finds objects by their slash-separated paths. Both
 * searches split the path first: find() walks down from the roots, while collect() visits the
 * whole tree and compares names upwards from each object.
 */
#include "platform/core/scene.h"

#include <algorithm>

namespace hotel {

// Gives at least one name, which find() needs for front(): an empty path gives one empty name, and
// "a/" gives "a" and an empty one. The names are views into `path`, whose text must outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        out.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

SceneObject& Scene::addRoot(Owned<SceneObject> object, std::size_t index) {
    object->parent_ = nullptr;
    object->scene_ = this;
    SceneObject& ref = *object;
    treeChanged();
    if (index >= roots_.size())
        roots_.push_back(std::move(object));
    else
        roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    return ref;
}

Owned<SceneObject> Scene::takeRoot(const SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    // An object that is not a root here stays where it is, and the tree version does not move.
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    treeChanged();
    out->scene_ = nullptr;
    return out;
}

SceneObject* Scene::find(std::string_view path) const {
    const auto names = splitPath(path);
    for (auto& root : roots_) {
        if (root->destroyed() || root->name() != names.front()) continue;
        if (names.size() == 1) return root.get();
        // For "panel3/doors/door1" this drops the 6 letters and the slash, leaving "doors/door1".
        // A miss goes on to the next root, which may bear the same name.
        if (auto* found = root->findChild(path.substr(names.front().size() + 1))) return found;
    }
    return nullptr;
}

namespace {
bool pathEndsWith(const SceneObject& object, const std::vector<std::string_view>& names, bool whole) {
    const SceneObject* o = &object;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!o || o->name() != *it) return false;
        o = o->parent();
    }
    // "doors/door1" fits panel3/doors/door1 as a suffix, but not as a whole path, since o then
    // stands at panel3 and not above the root.
    return !whole || o == nullptr;
}
}  // namespace

void Scene::collect(std::string_view pathSuffix, std::vector<SceneObject*>& out, bool wholePathOnly) const {
    const auto names = splitPath(pathSuffix);
    for (auto& root : roots_)
        forEachInTree(*root, [&](SceneObject& o) {
            if (!o.destroyed() && pathEndsWith(o, names, wholePathOnly)) out.push_back(&o);
        });
}

}  // namespace hotel
