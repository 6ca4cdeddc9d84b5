// The reflection table of a component or behaviour class: its scene fields, run-time state and methods,
// and how each kind of field is read, shown and copied. A behaviour's source needs only this header; the
// JSON library and the picture checks stay in the codecs' own sources (field_codecs.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/json_slot.h"

#include "platform/core/asset_ids.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/scene_bounds.h"
#include "platform/core/scene_object.h"
#include "platform/scene_io/load_context.h"

namespace hotel {

// Plain kinds of field, read from scene JSON and written into the state dump (field_codecs.cpp).
// Each reports a wrong value to the context at its pointer and leaves the field as it was.
void loadField(JsonIn j, bool& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, int& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, float& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, std::string& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, Vec2& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, Color& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, SpriteId& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void loadField(JsonIn j, ClipId& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
void dumpField(const bool& v, JsonOut out);
void dumpField(const int& v, JsonOut out);
void dumpField(const float& v, JsonOut out);
void dumpField(const std::string& v, JsonOut out);
void dumpField(const Vec2& v, JsonOut out);
void dumpField(const Color& v, JsonOut out);
void dumpField(const SpriteId& v, JsonOut out);
void dumpField(const ClipId& v, JsonOut out);

// A field kind: loadField/dumpField overloads found for T (more live beside their types, such as
// physics_fields.h), copied as a value. Kinds that hold links specialise it to remap them when copied.
template <class T>
struct Codec {
    static void load(JsonIn j, T& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder) {
        loadField(j, v, ctx, ptr, holder);
    }
    static void dump(const T& v, JsonOut out) { dumpField(v, out); }
    static void copy(const T& a, T& b, const CopyMap&) { b = a; }
};

namespace detail {
const char* componentTypeName(std::type_index t);
// A link field: null leaves it unset, a text is a path bound once every object exists.
void loadLink(JsonIn j, LoadContext& ctx, const std::string& ptr, SceneObject& holder,
              LoadContext::Bind bind);
void dumpPath(const SceneObject* target, JsonOut out);
// Where a copy's link to `target` points: its copy when the copy holds one, else the same target.
SceneObject* copied(const CopyMap& map, SceneObject* target);
Component* copied(const CopyMap& map, Component* target);
bool bindObject(void* ref, const void*, SceneObject& target, std::string&);
template <class C>
bool bindComponent(void* ref, const void*, SceneObject& target, std::string& whyNot) {
    C* c = nullptr;
    for (auto& comp : target.components())
        if ((c = dynamic_cast<C*>(comp.get()))) break;
    if (!c) {
        whyNot = "has no " + std::string(componentTypeName(typeid(C)));
        return false;
    }
    auto& v = *static_cast<Ref<C>*>(ref);
    const char* label = v.labelText();
    v.reset(c);
    v.label(label);
    return true;
}
// Lists: the size of a JSON list (nothing, reported, when it is not one), its elements, and building one.
std::optional<std::size_t> listSize(JsonIn j, LoadContext& ctx, const std::string& ptr);
JsonIn listElement(JsonIn j, std::size_t i);
void startList(JsonOut out);
JsonOut appendElement(JsonOut list);
}  // namespace detail

template <>
struct Codec<Ref<SceneObject>> {
    static void load(JsonIn j, Ref<SceneObject>& v, LoadContext& ctx, const std::string& ptr,
                     SceneObject& holder) {
        detail::loadLink(j, ctx, ptr, holder, {&detail::bindObject, &v});
    }
    static void dump(const Ref<SceneObject>& v, JsonOut out) { detail::dumpPath(v.get(), out); }
    static void copy(const Ref<SceneObject>& a, Ref<SceneObject>& b, const CopyMap& map) {
        const char* label = b.labelText();
        b.reset(a ? detail::copied(map, a.get()) : nullptr);
        b.label(label);
    }
};

template <class C>
struct Codec<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>);
    static void load(JsonIn j, Ref<C>& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder) {
        detail::loadLink(j, ctx, ptr, holder, {&detail::bindComponent<C>, &v});
    }
    static void dump(const Ref<C>& v, JsonOut out) { detail::dumpPath(v ? &v->object() : nullptr, out); }
    static void copy(const Ref<C>& a, Ref<C>& b, const CopyMap& map) {
        const char* label = b.labelText();
        b.reset(a ? static_cast<C*>(detail::copied(map, a.get())) : nullptr);
        b.label(label);
    }
};

template <>
struct Codec<EventList> {
    static void load(JsonIn j, EventList& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
    static void dump(const EventList& v, JsonOut out);
    static void copy(const EventList& a, EventList& b, const CopyMap& map);
};

template <class T>
struct Codec<std::vector<T>> {
    static void load(JsonIn j, std::vector<T>& v, LoadContext& ctx, const std::string& ptr,
                     SceneObject& holder) {
        const auto n = detail::listSize(j, ctx, ptr);
        if (!n) return;
        v.clear();
        v.resize(*n);  // links point into the elements, so the size is fixed before any is loaded
        for (std::size_t i = 0; i < *n; ++i)
            Codec<T>::load(detail::listElement(j, i), v[i], ctx, ptr + "/" + std::to_string(i), holder);
    }
    static void dump(const std::vector<T>& v, JsonOut out) {
        detail::startList(out);
        for (auto& e : v) Codec<T>::dump(e, detail::appendElement(out));
    }
    static void copy(const std::vector<T>& a, std::vector<T>& b, const CopyMap& map) {
        b.resize(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) Codec<T>::copy(a[i], b[i], map);
    }
};

// Names the links of a field after it, so a broken one says which field it was.
template <class M>
struct Labeler {
    static void apply(M&, const char*) {}
};
template <class X>
struct Labeler<Ref<X>> {
    static void apply(Ref<X>& r, const char* name) { r.label(name); }
};
template <class X>
struct Labeler<std::vector<X>> {
    static void apply(std::vector<X>& v, const char* name) {
        for (auto& e : v) Labeler<X>::apply(e, name);
    }
};

// The steps of a field of class T of kind M, reached through the member the field keeps.
template <class T, class M>
struct FieldSteps {
    static M& of(const FieldInfo& f, Component& c) { return static_cast<T&>(c).*f.member.template as<M T::*>(); }
    static const M& of(const FieldInfo& f, const Component& c) {
        return static_cast<const T&>(c).*f.member.template as<M T::*>();
    }
    static void load(const FieldInfo& f, Component& c, JsonIn j, LoadContext& ctx,
                     const std::string& ptr) {
        Codec<M>::load(j, of(f, c), ctx, ptr, c.object());
        Labeler<M>::apply(of(f, c), f.label);
    }
    static void dump(const FieldInfo& f, const Component& c, JsonOut out) { Codec<M>::dump(of(f, c), out); }
    static void copy(const FieldInfo& f, const Component& a, Component& b, const CopyMap& map) {
        Codec<M>::copy(of(f, a), of(f, b), map);
        Labeler<M>::apply(of(f, b), f.label);
    }
    static void nameLinks(const FieldInfo& f, Component& c) { Labeler<M>::apply(of(f, c), f.label); }
    static constexpr FieldInfo::Steps steps{&load, &dump, &copy, &nameLinks};
};

// Fills a ComponentClass from a class's reflect(ClassBuilder<T>&).
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ComponentClass& c) : c_(c) {}

    template <class M>
    ClassBuilder& field(const char* name, M T::*member) {
        add(name, member, true);
        return *this;
    }
    // A list that a scene must fill with at least `atLeast` entries; fewer, or none, refuse the scene.
    template <class M>
    ClassBuilder& field(const char* name, std::vector<M> T::*member, std::size_t atLeast) {
        FieldInfo& f = add(name, member, true);
        f.atLeast = atLeast;
        f.rule = [](const FieldInfo& field, const Component& c) -> std::string {
            const std::size_t n = FieldSteps<T, std::vector<M>>::of(field, c).size();
            if (n >= field.atLeast) return {};
            return field.name + " needs at least " + std::to_string(field.atLeast) + " entries, has " +
                   std::to_string(n);
        };
        return *this;
    }
    // A number, or both of a pair, that a scene must keep within `range` (sizes and places that reach Box2D
    // or the drawing); out of it refuses the scene at the field.
    ClassBuilder& field(const char* name, float T::*member, Range range) {
        FieldInfo& f = add(name, member, true);
        f.range = range;
        f.rule = [](const FieldInfo& field, const Component& c) {
            return outOfRange(FieldSteps<T, float>::of(field, c), field.range);
        };
        return *this;
    }
    ClassBuilder& field(const char* name, Vec2 T::*member, Range range) {
        FieldInfo& f = add(name, member, true);
        f.range = range;
        f.rule = [](const FieldInfo& field, const Component& c) {
            const Vec2 v = FieldSteps<T, Vec2>::of(field, c);
            const std::string x = outOfRange(v.x, field.range);
            return x.empty() ? outOfRange(v.y, field.range) : x;
        };
        return *this;
    }
    template <class M>
    ClassBuilder& state(const char* name, M T::*member) {
        add(name, member, false);
        return *this;
    }
    // An object holds at most one of this class; a scene that gives it a second is refused with `why`.
    ClassBuilder& onlyOne(const char* why) {
        c_.onlyOne = why;
        return *this;
    }
    ClassBuilder& method(const char* name, void (T::*fn)()) {
        MethodInfo& m = addMethod(name, MemberBytes(fn), false);
        m.invoke = [](const MethodInfo& info, Component& c, const std::string&) {
            (static_cast<T&>(c).*info.method.template as<void (T::*)()>())();
        };
        return *this;
    }
    ClassBuilder& method(const char* name, void (T::*fn)(const std::string&)) {
        MethodInfo& m = addMethod(name, MemberBytes(fn), true);
        m.invoke = [](const MethodInfo& info, Component& c, const std::string& text) {
            (static_cast<T&>(c).*info.method.template as<void (T::*)(const std::string&)>())(text);
        };
        return *this;
    }

private:
    template <class M>
    FieldInfo& add(const char* name, M T::*member, bool sceneField) {
        FieldInfo f;
        f.name = name;
        f.label = name;
        f.sceneField = sceneField;
        f.member = MemberBytes(member);
        f.steps = &FieldSteps<T, M>::steps;
        c_.fields.push_back(std::move(f));
        return c_.fields.back();
    }
    MethodInfo& addMethod(const char* name, MemberBytes fn, bool takesText) {
        MethodInfo m;
        m.name = name;
        m.takesText = takesText;
        m.method = fn;
        c_.methods.push_back(std::move(m));
        return c_.methods.back();
    }
    ComponentClass& c_;
};

template <class T>
struct Registrar {
    explicit Registrar(const char* name) {
        ComponentClass c;
        c.name = name;
        c.type = typeid(T);
        c.isBehaviour = T::kIsBehaviour;
        c.handlesDrag = T::template overridesDrag<T>();
        c.handlesStay = T::template overridesStay<T>();
        c.handlesFrame = T::template overridesFrame<T>();
        ClassBuilder<T> builder(c);
        T::reflect(builder);
        c.make = []() -> Owned<Component> { return makeOwned<T>(); };
        Registry::instance().add(std::move(c));
    }
};

}  // namespace hotel

// Registers a component or behaviour class under the name scene files use for it.
#define HOTEL_REGISTER(Class, Name) \
    static const ::hotel::Registrar<Class> hotelRegistrar_##Class{Name}
