// How the plain kinds of field, links, lists and event lists are read from scene files and dumped.
#include <cmath>
#include <limits>

#include "platform/core/behaviour.h"
#include "platform/core/copy_map.h"
#include "platform/core/engine.h"
#include "platform/scene_io/picture_file.h"
#include "platform/services/content_file.h"
#include "platform/scene_io/field_json.h"
#include "platform/services/log.h"
#include "platform/core/assets.h"

namespace hotel {

namespace detail {

// Writes into out as it goes, so a failure at element i leaves the earlier ones already filled.
// Callers pass a scratch array and copy it to the field only on true. The text in what is used
// just for the error message.
bool loadNumbers(const nlohmann::json& j, float* out, std::size_t n, LoadContext& ctx, const std::string& ptr,
                 const char* what) {
    if (!j.is_array() || j.size() != n) {
        ctx.error(ptr, std::string("expected ") + what + ", got " + typeOf(j));
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.error(ptr + "/" + std::to_string(i), "expected a number, got " + typeOf(j[i]));
            return false;
        }
        const auto x = finiteFloat(j[i]);
        if (!x) {
            ctx.error(ptr + "/" + std::to_string(i), "number " + j[i].dump() + " is out of range");
            return false;
        }
        out[i] = *x;
    }
    return true;
}

// The two base classes are answered before the registry is asked. For a registered class the
// pointer is into the registry entry's own name, so it is good only as long as that entry is; an
// unregistered type gets a general phrase, never null.
const char* componentTypeName(std::type_index t) {
    if (t == typeid(Component)) return "component";
    if (t == typeid(Behaviour)) return "behaviour";
    auto* c = Registry::instance().find(t);
    return c ? c->name.c_str() : "component of that kind";
}

void loadLink(JsonIn in, LoadContext& ctx, const std::string& ptr, SceneObject& holder,
              LoadContext::Bind bind) {
    const nlohmann::json& j = jsonOf(in);
    // Null stands for no link: nothing is registered and nothing is reported, so the reference
    // stays as it was.
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.error(ptr, "expected an object path, got " + typeOf(j));
    ctx.link(ptr, j.get<std::string>(), holder, bind);
}

bool bindObject(void* ref, const void*, SceneObject& target, std::string&) {
    auto& v = *static_cast<Ref<SceneObject>*>(ref);
    // The label is read before the reset and put back after it, so pointing the reference at its
    // target cannot lose it.
    const char* label = v.labelText();
    v.reset(&target);
    v.label(label);
    return true;
}

// A target that was copied along is swapped for its copy. One outside the copied objects is not in
// the map and comes back unchanged, so the copy goes on pointing at the same outside object.
SceneObject* copied(const CopyMap& map, SceneObject* target) {
    auto it = map.objects.find(target);
    return it != map.objects.end() ? it->second : target;
}

Component* copied(const CopyMap& map, Component* target) {
    auto it = map.components.find(target);
    return it != map.components.end() ? it->second : target;
}

// No target is written as null, the value loadLink accepts as no link.
void dumpPath(const SceneObject* target, JsonOut slot) {
    nlohmann::json& out = jsonOf(slot);
    out = target ? nlohmann::json(target->path()) : nlohmann::json();
}

// An empty list gives 0, which is a valid size; nothing is returned only when the value is not a
// list, and the error is then already reported.
std::optional<std::size_t> listSize(JsonIn in, LoadContext& ctx, const std::string& ptr) {
    const nlohmann::json& j = jsonOf(in);
    if (!j.is_array()) {
        ctx.error(ptr, "expected a list, got " + typeOf(j));
        return std::nullopt;
    }
    return j.size();
}

JsonIn listElement(JsonIn j, std::size_t i) { return jsonIn(jsonOf(j)[i]); }
void startList(JsonOut out) { jsonOf(out) = nlohmann::json::array(); }
// Adds a null and returns it as the slot to fill. The array may move its elements when it grows,
// so fill a slot before appending the next one.
JsonOut appendElement(JsonOut list) {
    nlohmann::json& l = jsonOf(list);
    l.push_back(nullptr);
    return jsonOut(l.back());
}

}  // namespace detail

// On a wrong type the error is reported and v is left alone, so it keeps the value it had before
// loading. The number and text loaders below do the same.
void loadField(JsonIn in, bool& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (j.is_boolean()) v = j.get<bool>();
    else ctx.error(ptr, "expected true or false, got " + detail::typeOf(j));
}

void loadField(JsonIn in, int& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    // This tests how the number is stored, not its value: 3 passes, while 3.0 is parsed as
    // floating point and refused.
    if (!j.is_number_integer()) return ctx.error(ptr, "expected a whole number, got " + detail::typeOf(j));
    // The range is checked before anything is narrowed to int, so 3000000000 is reported instead
    // of wrapping to another number.
    const auto n = wholeNumberIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n) return ctx.error(ptr, "whole number " + j.dump() + " is out of range");
    v = *n;
}

void loadField(JsonIn in, float& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (!j.is_number()) return ctx.error(ptr, "expected a number, got " + detail::typeOf(j));
    const auto x = finiteFloat(j);
    if (!x) return ctx.error(ptr, "number " + j.dump() + " is out of range");
    v = *x;
}

void loadField(JsonIn in, std::string& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (j.is_string()) v = j.get<std::string>();
    else ctx.error(ptr, "expected a text, got " + detail::typeOf(j));
}

void loadField(JsonIn in, Vec2& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    // Read into a scratch pair first: with [1, "a"] the 1 is already stored when the second
    // element fails, and v must not end up half changed.
    float xy[2];
    if (detail::loadNumbers(j, xy, 2, ctx, ptr, "[x, y]")) v = {xy[0], xy[1]};
}

void loadField(JsonIn in, SpriteId& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.error(ptr, "expected a picture id, got " + detail::typeOf(j));
    v.id = j.get<std::string>();
    // The verdict on each picture is kept in the context by id, an empty text meaning no problem.
    // Only the first use of an id looks for the file and checks it; later uses repeat the verdict,
    // so a bad picture is still reported at every field that names it.
    auto [known, first] = ctx.pictureProblems().try_emplace(v.id);
    if (first) {
        const auto file = ctx.assets().spriteFile(v.id);
        // A picture that is there but cannot be read refuses the scene too, rather than a hole on screen.
        if (file.empty()) known->second = "no picture '" + v.id + "' in the art folder";
        else if (auto why = pictureProblem(file); !why.empty())
            known->second = "picture '" + v.id + "' cannot be read: " + why;
    }
    if (!known->second.empty()) ctx.error(ptr, known->second);
}

void loadField(JsonIn in, ClipId& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.error(ptr, "expected a clip id, got " + detail::typeOf(j));
    v.id = j.get<std::string>();
    // The id is already stored at this point, so an unknown clip leaves the field set as well as
    // reporting the error.
    if (!ctx.assets().hasClip(v.id)) ctx.error(ptr, "no sound clip '" + v.id + "'");
}

void dumpField(const bool& v, JsonOut out) { jsonOf(out) = v; }
void dumpField(const int& v, JsonOut out) { jsonOf(out) = v; }
void dumpField(const float& v, JsonOut out) { jsonOf(out) = v; }
void dumpField(const std::string& v, JsonOut out) { jsonOf(out) = v; }
void dumpField(const Vec2& v, JsonOut out) { jsonOf(out) = {v.x, v.y}; }
void dumpField(const Color& v, JsonOut out) { jsonOf(out) = {v.r, v.g, v.b, v.a}; }
void dumpField(const SpriteId& v, JsonOut out) { jsonOf(out) = v.empty() ? nlohmann::json() : nlohmann::json(v.id); }
void dumpField(const ClipId& v, JsonOut out) { jsonOf(out) = v.empty() ? nlohmann::json() : nlohmann::json(v.id); }

void loadField(JsonIn in, Color& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA", as art.md writes its palette
        const auto s = j.get<std::string>();
        // Length and digits are checked up front, so std::stoi below only ever sees two hex digits
        // and cannot throw or accept a sign.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Takes the two digits starting at i and scales 0..255 to 0..1. "#FF8000" gives
            // 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because the text has only 7
            // characters.
            auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return;
        }
        return ctx.error(ptr, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"" + s + "\"");
    }
    float c[4];
    if (j.is_array() && j.size() == 3) {
        if (detail::loadNumbers(j, c, 3, ctx, ptr, "[r, g, b]")) v = {c[0], c[1], c[2], 1};
        return;
    }
    if (detail::loadNumbers(j, c, 4, ctx, ptr, "[r, g, b, a] in 0..1")) {
        // All four parts are checked before v is assigned, so a refused colour leaves the field as
        // it was.
        for (float x : c)
            if (x < 0 || x > 1) return ctx.error(ptr, "colour parts must lie in 0..1");
        v = {c[0], c[1], c[2], c[3]};
    }
}

// Replaces the whole list. Each entry is checked on its own and a bad one is reported and skipped,
// so one pass shows the problems of all entries; only an entry that passes every check gets its
// target linked.
void Codec<EventList>::load(JsonIn in, EventList& v, LoadContext& ctx, const std::string& ptr,
                            SceneObject& holder) {
    const nlohmann::json& j = jsonOf(in);
    if (!j.is_array()) return ctx.error(ptr, "expected a list of {target, class, method}, got " + detail::typeOf(j));
    v.clear();
    // Sized once, before the loop, because the link below keeps the address of an entry; growing
    // the list afterwards could move the entries and leave that address dangling.
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        const std::string p = ptr + "/" + std::to_string(i);
        if (!e.is_object()) {
            ctx.error(p, "expected {target, class, method}, got " + detail::typeOf(e));
            continue;
        }
        bool ok = true;
        for (auto& [key, _] : e.items())
            if (key != "target" && key != "class" && key != "method" && key != "text") {
                ctx.error(p + "/" + key,
                          "unknown key '" + key + "' (an entry has target, class, method and maybe text)");
                ok = false;
            }
        // Presence is tested first, since reading a missing key from const JSON is undefined. The
        // loop does not stop at the first fault, so every missing key is named.
        for (const char* key : {"target", "class", "method"})
            if (!e.contains(key) || !e[key].is_string()) {
                ctx.error(p + "/" + key, std::string("expected the text '") + key + "'");
                ok = false;
            }
        if (!ok) continue;
        EventCall& call = v[i];
        call.targetPath = e["target"].get<std::string>();
        call.className = e["class"].get<std::string>();
        call.methodName = e["method"].get<std::string>();
        const ComponentClass* cls = Registry::instance().find(call.className);
        if (!cls || !cls->isBehaviour) {
            ctx.error(p + "/class", "unknown behaviour '" + call.className + "'");
            continue;
        }
        call.method = cls->method(call.methodName);
        if (!call.method) {
            ctx.error(p + "/method", call.className + " has no method '" + call.methodName + "'");
            continue;
        }
        const bool hasText = e.contains("text");
        if (hasText && !e["text"].is_string()) {
            ctx.error(p + "/text", "expected a text, got " + detail::typeOf(e["text"]));
            continue;
        }
        // A mismatch either way is refused. When a needed text is absent there is no "text" key to
        // point at, so the error goes to "/method" instead.
        if (call.method->takesText != hasText) {
            ctx.error(p + (hasText ? "/text" : "/method"),
                      call.className + "." + call.methodName +
                          (hasText ? " takes no text" : " needs the text to pass as \"text\""));
            continue;
        }
        if (hasText) call.text = e["text"].get<std::string>();
        // Captures nothing: the entry arrives through to and the class through with, as the link
        // passes them.
        const auto bindCall = [](void* to, const void* with, SceneObject& target, std::string& whyNot) {
            auto& call = *static_cast<EventCall*>(to);
            auto& cls = *static_cast<const ComponentClass*>(with);
            // The exact type is compared, so a behaviour derived from the wanted class does not
            // match. With several of the same class on one object, the first in component order is
            // taken.
            for (auto& c : target.components())
                if (dynamic_cast<Behaviour*>(c.get()) && std::type_index(typeid(*c)) == cls.type) {
                    call.target.reset(c.get());
                    call.target.label("click target");
                    return true;
                }
            whyNot = "has no " + cls.name;
            return false;
        };
        ctx.link(p + "/target", call.targetPath, holder, {bindCall, &call, cls});
    }
}

void Codec<EventList>::dump(const EventList& v, JsonOut slot) {
    nlohmann::json& out = jsonOf(slot);
    out = nlohmann::json::array();
    for (auto& c : v) {
        nlohmann::json entry = {{"target", c.target ? nlohmann::json(c.target->object().path()) : nlohmann::json()},
                                {"class", c.className},
                                {"method", c.methodName}};
        // Written only for a method that takes a text, matching what load demands. The null test
        // covers entries whose method was never found.
        if (c.method && c.method->takesText) entry["text"] = c.text;
        out.push_back(std::move(entry));
    }
}

// The plain assignment carries over names, method and text; the loop then moves targets that were
// copied along to their copies. Targets outside the copied objects stay shared with the original.
void Codec<EventList>::copy(const EventList& a, EventList& b, const CopyMap& map) {
    b = a;
    for (auto& c : b) {
        auto it = c.target ? map.components.find(c.target.get()) : map.components.end();
        if (it != map.components.end()) c.target.reset(it->second);
        c.target.label("click target");
    }
}

void invokeAll(const EventList& list, const char* what) {
    // Copied first: a call may destroy the object that holds the list.
    const EventList calls = list;
    for (auto& call : calls) {
        // Tested just before each call rather than for the whole list up front. An entry without a
        // target is logged, if there is an engine to log to, and the remaining calls still run.
        if (!call.target) {
            if (Engine::exists())
                Engine::current().log().error(std::string(what) + ": " + call.className + "." + call.methodName +
                                              " stopped: missing reference '" + call.targetPath + "'");
            continue;
        }
        Component& target = *call.target;
        // The lambda holds references to the target and to an entry of the local copy, so it is
        // valid only until this function returns.
        target.engine().invoke(target, call.methodName.c_str(), [&] { call.method->call(target, call.text); });
    }
}

}  // namespace hotel
