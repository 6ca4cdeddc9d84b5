// Where a copied subtree's links that pointed inside the original now point.
#pragma once

#include <unordered_map>

namespace hotel {

class Component;
class SceneObject;

struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

}  // namespace hotel
