#include "platform/core/registry.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"

namespace hotel {

const FieldInfo* ComponentClass::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

nlohmann::json FieldInfo::value(const Component& c) const {
    nlohmann::json out;
    dump(c, out);
    return out;
}

const MethodInfo* ComponentClass::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

ComponentClass& Registry::add(ComponentClass c) {
    assert(!byName_.count(c.name) && "component class registered twice");
    classes_.push_back(std::make_unique<ComponentClass>(std::move(c)));
    ComponentClass& added = *classes_.back();
    byName_[added.name] = &added;
    byType_[added.type] = &added;
    return added;
}

const ComponentClass* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentClass* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& c : classes_) out.push_back(c->name);
    return out;
}

std::unique_ptr<Component> Registry::make(const ComponentClass& c) const {
    auto comp = c.make();
    comp->class_ = &c;
    return comp;
}

}  // namespace hotel
