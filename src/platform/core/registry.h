// The table of component and behaviour classes by name: how to make one, its fields and its methods.
// Its entries hold plain function pointers, so that a behaviour's source that fills one needs no
// <functional>; the maps that find a class stay in registry.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/json_slot.h"

#include "platform/core/owned.h"
#include "platform/core/scene_bounds.h"

namespace hotel {

class Component;
class SceneObject;
class LoadContext;
struct CopyMap;  // platform/core/copy_map.h

// A pointer to a member of some class, kept as its bytes so that one table holds members of every class.
// Only the class's own code reads it back, as the type it was made from.
class MemberBytes {
public:
    MemberBytes() = default;
    template <class P>
    explicit MemberBytes(P member) {
        static_assert(sizeof(P) <= sizeof(bytes_) && std::is_trivially_copyable_v<P>);
        const auto* from = reinterpret_cast<const unsigned char*>(&member);
        for (std::size_t i = 0; i < sizeof(P); ++i) bytes_[i] = from[i];
    }
    template <class P>
    P as() const {
        P member;
        auto* to = reinterpret_cast<unsigned char*>(&member);
        for (std::size_t i = 0; i < sizeof(P); ++i) to[i] = bytes_[i];
        return member;
    }

private:
    unsigned char bytes_[16] = {};
};

struct FieldInfo {
    std::string name;
    const char* label = "";  // the same name, for the links the field holds (a broken one says it)
    bool sceneField = true;  // set by scene files and copied; false for run-time state, which is only shown

    void load(Component& c, JsonIn j, LoadContext& ctx, const std::string& pointer) const {
        steps->load(*this, c, j, ctx, pointer);
    }
    void dump(const Component& c, JsonOut out) const { steps->dump(*this, c, out); }
    void copy(const Component& from, Component& to, const CopyMap& map) const { steps->copy(*this, from, to, map); }
    // Names the links the field holds after it, on a freshly made component.
    void nameLinks(Component& c) const { steps->nameLinks(*this, c); }
    // A content rule checked once the component's fields are loaded: empty when it holds, else the problem.
    bool hasCheck() const { return rule != nullptr; }
    std::string check(const Component& c) const { return rule(*this, c); }

    // What ClassBuilder fills in: the member, the steps of its kind of field, and the rule with its limits.
    struct Steps {
        void (*load)(const FieldInfo&, Component&, JsonIn, LoadContext&, const std::string&);
        void (*dump)(const FieldInfo&, const Component&, JsonOut);
        void (*copy)(const FieldInfo&, const Component&, Component&, const CopyMap&);
        void (*nameLinks)(const FieldInfo&, Component&);
    };
    MemberBytes member;
    const Steps* steps = nullptr;
    std::string (*rule)(const FieldInfo&, const Component&) = nullptr;
    std::size_t atLeast = 0;
    Range range{0, 0};
};

struct MethodInfo {
    std::string name;
    // Methods called with a text from the scene file (`"text"` of an event entry) take it here.
    void call(Component& c, const std::string& text) const { invoke(*this, c, text); }
    bool takesText = false;

    // What ClassBuilder fills in: the member function and the step that calls it.
    MemberBytes method;
    void (*invoke)(const MethodInfo&, Component&, const std::string&) = nullptr;
};

struct ComponentClass {
    std::string name;
    std::type_index type = typeid(void);
    bool isBehaviour = false;
    bool handlesDrag = false;
    bool handlesStay = false;
    bool handlesFrame = false;
    // Set for a class of which an object holds at most one: why a second is refused.
    const char* onlyOne = nullptr;
    Owned<Component> (*make)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

class Registry {
public:
    // The one table of the process, filled by static registrars before main.
    static Registry& instance();
    Registry();
    ~Registry();

    ComponentClass& add(ComponentClass c);
    const ComponentClass* find(std::string_view name) const;
    const ComponentClass* find(std::type_index type) const;
    std::vector<std::string> names() const;

    // Makes a component of a registered class, tagged with its class, its links named after their fields.
    Owned<Component> make(const ComponentClass& c) const;

private:
    struct Tables;
    Owned<Tables> tables_;
};

}  // namespace hotel
