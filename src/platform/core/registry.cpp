/*
 * Holds the component classes of the process and makes components from them. add() stores a class
 * once and enters it under both its name and its type; the two find() methods answer from those
 * maps, with null for an unknown key. make() runs the class's own maker, then names the new
 * component's links and tags it with its class.
 */
#include "platform/core/registry.h"

#include <cassert>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/json_slot_access.h"

namespace hotel {

const FieldInfo* ComponentClass::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

nlohmann::json fieldValue(const FieldInfo& field, const Component& c) {
    nlohmann::json out;
    field.dump(c, jsonOut(out));
    return out;
}

const MethodInfo* ComponentClass::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

struct Registry::Tables {
    // Each class has its own allocation, so its address holds while the vector grows; both maps
    // point at it.
    std::vector<std::unique_ptr<ComponentClass>> classes;
    std::unordered_map<std::string, ComponentClass*> byName;
    std::unordered_map<std::type_index, ComponentClass*> byType;
};

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

Registry::Registry() : tables_(makeOwned<Tables>()) {}
Registry::~Registry() = default;

ComponentClass& Registry::add(ComponentClass c) {
    assert(!tables_->byName.count(c.name) && "component class registered twice");
    tables_->classes.push_back(std::make_unique<ComponentClass>(std::move(c)));
    ComponentClass& added = *tables_->classes.back();
    tables_->byName[added.name] = &added;
    tables_->byType[added.type] = &added;
    return added;
}

const ComponentClass* Registry::find(std::string_view name) const {
    // The map is keyed by std::string, so the view has to be copied for the lookup.
    auto it = tables_->byName.find(std::string(name));
    return it == tables_->byName.end() ? nullptr : it->second;
}

const ComponentClass* Registry::find(std::type_index type) const {
    auto it = tables_->byType.find(type);
    return it == tables_->byType.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& c : tables_->classes) out.push_back(c->name);
    return out;
}

Owned<Component> Registry::make(const ComponentClass& c) const {
    auto comp = c.make();
    for (auto& f : c.fields) f.nameLinks(*comp);
    // The component keeps this pointer, so c must be an entry that outlives it, such as one from
    // find(), and not a local copy.
    comp->class_ = &c;
    return comp;
}

}  // namespace hotel
