// The table of component and behaviour classes by name: how to make one, its fields and its methods.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hotel {

class Component;
class SceneObject;
class LoadContext;

// Where a copied subtree's links that pointed inside the original now point.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

struct FieldInfo {
    std::string name;
    bool sceneField = true;  // set by scene files and copied; false for run-time state, which is only shown
    std::function<void(Component&, const nlohmann::json&, LoadContext&, const std::string& pointer)> load;
    std::function<void(const Component&, nlohmann::json& out)> dump;
    // The field's value as the state dump shows it.
    nlohmann::json value(const Component& c) const;
    std::function<void(const Component& from, Component& to, const CopyMap&)> copy;
    // A content rule checked once the component's fields are loaded: empty when it holds, else the problem.
    std::function<std::string(const Component&)> check;
};

struct MethodInfo {
    std::string name;
    // Methods called with a text from the scene file (`"text"` of an event entry) take it here.
    std::function<void(Component&, const std::string&)> call;
    bool takesText = false;
};

struct ComponentClass {
    std::string name;
    std::type_index type = typeid(void);
    bool isBehaviour = false;
    bool handlesDrag = false;
    bool handlesStay = false;
    // Set for a class of which an object holds at most one: why a second is refused.
    const char* onlyOne = nullptr;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

class Registry {
public:
    // The one table of the process, filled by static registrars before main.
    static Registry& instance();

    ComponentClass& add(ComponentClass c);
    const ComponentClass* find(std::string_view name) const;
    const ComponentClass* find(std::type_index type) const;
    std::vector<std::string> names() const;

    // Makes a component of a registered class, tagged with its class.
    std::unique_ptr<Component> make(const ComponentClass& c) const;

private:
    std::vector<std::unique_ptr<ComponentClass>> classes_;
    std::unordered_map<std::string, ComponentClass*> byName_;
    std::unordered_map<std::type_index, ComponentClass*> byType_;
};

}  // namespace hotel
