// Field codecs and the class builder behind every component's and behaviour's reflection table.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/scene_io/load_context.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/scene_io/registry.h"
#include "platform/render/picture_file.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
struct Codec;

namespace detail {
inline std::string typeOf(const nlohmann::json& j) { return j.type_name(); }
bool loadNumbers(const nlohmann::json& j, float* out, std::size_t n, LoadContext& ctx, const std::string& ptr,
                 const char* what);
const char* componentTypeName(std::type_index t);
}  // namespace detail

template <>
struct Codec<bool> {
    static void load(const nlohmann::json& j, bool& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        if (j.is_boolean()) v = j.get<bool>();
        else ctx.error(ptr, "expected true or false, got " + detail::typeOf(j));
    }
    static nlohmann::json dump(const bool& v) { return v; }
    static void copy(const bool& a, bool& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<int> {
    static void load(const nlohmann::json& j, int& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        if (j.is_number_integer()) v = j.get<int>();
        else ctx.error(ptr, "expected a whole number, got " + detail::typeOf(j));
    }
    static nlohmann::json dump(const int& v) { return v; }
    static void copy(const int& a, int& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<float> {
    static void load(const nlohmann::json& j, float& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        if (j.is_number()) v = j.get<float>();
        else ctx.error(ptr, "expected a number, got " + detail::typeOf(j));
    }
    static nlohmann::json dump(const float& v) { return v; }
    static void copy(const float& a, float& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<std::string> {
    static void load(const nlohmann::json& j, std::string& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        if (j.is_string()) v = j.get<std::string>();
        else ctx.error(ptr, "expected a text, got " + detail::typeOf(j));
    }
    static nlohmann::json dump(const std::string& v) { return v; }
    static void copy(const std::string& a, std::string& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<Vec2> {
    static void load(const nlohmann::json& j, Vec2& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        float xy[2];
        if (detail::loadNumbers(j, xy, 2, ctx, ptr, "[x, y]")) v = {xy[0], xy[1]};
    }
    static nlohmann::json dump(const Vec2& v) { return {v.x, v.y}; }
    static void copy(const Vec2& a, Vec2& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<Color> {
    static void load(const nlohmann::json& j, Color& v, LoadContext& ctx, const std::string& ptr, SceneObject&);
    static nlohmann::json dump(const Color& v) { return {v.r, v.g, v.b, v.a}; }
    static void copy(const Color& a, Color& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<SpriteId> {
    static void load(const nlohmann::json& j, SpriteId& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error(ptr, "expected a picture id, got " + detail::typeOf(j));
        v.id = j.get<std::string>();
        if (!ctx.assets().hasSprite(v.id)) return ctx.error(ptr, "no picture '" + v.id + "' in the art folder");
        // A picture that is there but cannot be read refuses the scene too, rather than a hole on screen.
        if (auto why = pictureProblem(ctx.assets().spriteFile(v.id)); !why.empty())
            ctx.error(ptr, "picture '" + v.id + "' cannot be read: " + why);
    }
    static nlohmann::json dump(const SpriteId& v) { return v.empty() ? nlohmann::json() : nlohmann::json(v.id); }
    static void copy(const SpriteId& a, SpriteId& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<ClipId> {
    static void load(const nlohmann::json& j, ClipId& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error(ptr, "expected a clip id, got " + detail::typeOf(j));
        v.id = j.get<std::string>();
        if (!ctx.assets().hasClip(v.id)) ctx.error(ptr, "no sound clip '" + v.id + "'");
    }
    static nlohmann::json dump(const ClipId& v) { return v.empty() ? nlohmann::json() : nlohmann::json(v.id); }
    static void copy(const ClipId& a, ClipId& b, const CopyMap&) { b = a; }
};

template <>
struct Codec<Ref<SceneObject>> {
    static void load(const nlohmann::json& j, Ref<SceneObject>& v, LoadContext& ctx, const std::string& ptr,
                     SceneObject& holder) {
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error(ptr, "expected an object path, got " + detail::typeOf(j));
        ctx.link(ptr, j.get<std::string>(), holder, [&v](SceneObject& target, std::string&) {
            const char* label = v.labelText();
            v.reset(&target);
            v.label(label);
            return true;
        });
    }
    static nlohmann::json dump(const Ref<SceneObject>& v) {
        return v ? nlohmann::json(v->path()) : nlohmann::json();
    }
    static void copy(const Ref<SceneObject>& a, Ref<SceneObject>& b, const CopyMap& map) {
        const char* label = b.labelText();
        auto it = a ? map.objects.find(a.get()) : map.objects.end();
        b.reset(it != map.objects.end() ? it->second : a.get());
        b.label(label);
    }
};

template <class C>
struct Codec<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>);
    static void load(const nlohmann::json& j, Ref<C>& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder) {
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error(ptr, "expected an object path, got " + detail::typeOf(j));
        ctx.link(ptr, j.get<std::string>(), holder, [&v](SceneObject& target, std::string& whyNot) {
            C* c = nullptr;
            for (auto& comp : target.components())
                if ((c = dynamic_cast<C*>(comp.get()))) break;
            if (!c) {
                whyNot = "has no " + std::string(detail::componentTypeName(typeid(C)));
                return false;
            }
            const char* label = v.labelText();
            v.reset(c);
            v.label(label);
            return true;
        });
    }
    static nlohmann::json dump(const Ref<C>& v) { return v ? nlohmann::json(v->object().path()) : nlohmann::json(); }
    static void copy(const Ref<C>& a, Ref<C>& b, const CopyMap& map) {
        const char* label = b.labelText();
        auto it = a ? map.components.find(a.get()) : map.components.end();
        b.reset(it != map.components.end() ? static_cast<C*>(it->second) : a.get());
        b.label(label);
    }
};

template <>
struct Codec<EventList> {
    static void load(const nlohmann::json& j, EventList& v, LoadContext& ctx, const std::string& ptr, SceneObject& holder);
    static nlohmann::json dump(const EventList& v);
    static void copy(const EventList& a, EventList& b, const CopyMap& map);
};

template <class T>
struct Codec<std::vector<T>> {
    static void load(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx, const std::string& ptr,
                     SceneObject& holder) {
        if (!j.is_array()) return ctx.error(ptr, "expected a list, got " + detail::typeOf(j));
        v.clear();
        v.resize(j.size());  // links point into the elements, so the size is fixed before any is loaded
        for (std::size_t i = 0; i < j.size(); ++i)
            Codec<T>::load(j[i], v[i], ctx, ptr + "/" + std::to_string(i), holder);
    }
    static nlohmann::json dump(const std::vector<T>& v) {
        auto out = nlohmann::json::array();
        for (auto& e : v) out.push_back(Codec<T>::dump(e));
        return out;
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

// Fills a ComponentClass from a class's reflect(ClassBuilder<T>&).
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ComponentClass& c) : c_(c) {}

    template <class M>
    ClassBuilder& field(const char* name, M T::*member) { return add(name, member, true); }
    template <class M>
    ClassBuilder& state(const char* name, M T::*member) { return add(name, member, false); }
    ClassBuilder& method(const char* name, void (T::*fn)()) {
        c_.methods.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

private:
    template <class M>
    ClassBuilder& add(const char* name, M T::*member, bool sceneField) {
        FieldInfo f;
        f.name = name;
        f.sceneField = sceneField;
        f.load = [member, name](Component& c, const nlohmann::json& j, LoadContext& ctx, const std::string& ptr) {
            Codec<M>::load(j, static_cast<T&>(c).*member, ctx, ptr, c.object());
            Labeler<M>::apply(static_cast<T&>(c).*member, name);
        };
        f.dump = [member](const Component& c) { return Codec<M>::dump(static_cast<const T&>(c).*member); };
        f.copy = [member, name](const Component& a, Component& b, const CopyMap& map) {
            Codec<M>::copy(static_cast<const T&>(a).*member, static_cast<T&>(b).*member, map);
            Labeler<M>::apply(static_cast<T&>(b).*member, name);
        };
        labelers_.push_back([member, name](Component& c) { Labeler<M>::apply(static_cast<T&>(c).*member, name); });
        c_.fields.push_back(std::move(f));
        return *this;
    }
    ComponentClass& c_;

public:
    std::vector<std::function<void(Component&)>> labelers_;
};

template <class T>
struct Registrar {
    explicit Registrar(const char* name) {
        ComponentClass c;
        c.name = name;
        c.type = typeid(T);
        c.isBehaviour = T::kIsBehaviour;
        c.handlesDrag = T::template overridesDrag<T>();
        ClassBuilder<T> builder(c);
        T::reflect(builder);
        c.make = [labelers = std::move(builder.labelers_)]() -> std::unique_ptr<Component> {
            auto made = std::make_unique<T>();
            for (auto& l : labelers) l(*made);
            return made;
        };
        Registry::instance().add(std::move(c));
    }
};

}  // namespace hotel

// Registers a component or behaviour class under the name scene files use for it.
#define HOTEL_REGISTER(Class, Name) \
    static const ::hotel::Registrar<Class> hotelRegistrar_##Class{Name}
