/*
 * Reads animation states from scene JSON, writes a summary of them, and repoints their targets
 * when objects are copied. Loading goes down from states to tracks to keys, each level adding its
 * part to the JSON path that errors are reported under; most errors do not stop the reading, so
 * one load can report several. Track targets are not looked up here but handed to the LoadContext
 * as links, which hold pointers into the track lists. Those lists must therefore not be resized
 * after their tracks are loaded.
 */
#include "platform/animation/animation_codec.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/copy_map.h"
#include "platform/core/json_slot_access.h"
#include "platform/services/content_file.h"

#include "platform/ui/image.h"

namespace hotel {

namespace {

using nlohmann::json;

// Compares with propertyName, so reading and writing share one set of names. A new property has to
// be added to this list too, or its name is refused. `out` is unchanged when nothing matches.
bool parseProperty(const std::string& s, TrackProperty& out) {
    for (auto p : {TrackProperty::Position, TrackProperty::Rotation, TrackProperty::Scale, TrackProperty::Color,
                   TrackProperty::Alpha, TrackProperty::Active, TrackProperty::Sprite})
        if (s == propertyName(p)) {
            out = p;
            return true;
        }
    return false;
}

// A number that a float holds, and so safe to read as one.
bool finite(const json& j) { return finiteFloat(j).has_value(); }

// One key's value for a property; false after reporting the problem.
bool loadValue(const json& j, TrackProperty p, AnimationKey& key, LoadContext& ctx, const std::string& ptr,
               SceneObject& holder) {
    // The colour and sprite codecs report problems only through ctx, so a grown error count is how
    // their failure is seen.
    const std::size_t before = ctx.errors().size();
    switch (p) {
        case TrackProperty::Position:
        case TrackProperty::Scale:
            // One number scales both axes alike: 2 becomes {2, 2}. A single number for a position
            // falls through to the error below.
            if (p == TrackProperty::Scale && finite(j)) {
                key.value = {j.get<float>(), j.get<float>(), 0, 0};
                return true;
            }
            // The type and size are tested before the elements, as j[0] and j[1] exist only in an
            // array of two.
            if (!j.is_array() || j.size() != 2 || !finite(j[0]) || !finite(j[1])) {
                ctx.error(ptr, p == TrackProperty::Scale ? "expected a scale [x, y] or one number"
                                                         : "expected a position [x, y] in world units");
                return false;
            }
            key.value = {j[0].get<float>(), j[1].get<float>(), 0, 0};
            return true;
        case TrackProperty::Rotation:
            if (!finite(j)) {
                ctx.error(ptr, "expected degrees as a number");
                return false;
            }
            key.value[0] = j.get<float>();
            return true;
        case TrackProperty::Alpha:
            if (!finite(j) || j.get<float>() < 0 || j.get<float>() > 1) {
                ctx.error(ptr, "expected an alpha from 0 to 1");
                return false;
            }
            key.value[0] = j.get<float>();
            return true;
        case TrackProperty::Color: {
            Color c{};
            Codec<Color>::load(jsonIn(j), c, ctx, ptr, holder);
            key.value = {c.r, c.g, c.b, c.a};
            return ctx.errors().size() == before;
        }
        case TrackProperty::Active:
            if (!j.is_boolean()) {
                ctx.error(ptr, "expected true or false");
                return false;
            }
            // Stored as a number so that active keys go through sampleValue like the others;
            // applyTrack reads 0.5 and above as on.
            key.value[0] = j.get<bool>() ? 1.0f : 0.0f;
            return true;
        case TrackProperty::Sprite:
            Codec<SpriteId>::load(jsonIn(j), key.sprite, ctx, ptr, holder);
            return ctx.errors().size() == before;
    }
    return false;
}

// Raises `lastTime` to this track's last accepted key time, which loadState uses as the default
// length. A track refused for its property or its key list returns before that and leaves
// `lastTime` alone.
void loadTrack(const json& j, AnimationTrack& t, float& lastTime, LoadContext& ctx, const std::string& ptr,
               SceneObject& holder) {
    if (!j.is_object()) return ctx.error(ptr, "expected a track {property, keys}");
    for (auto& [key, _] : j.items())
        if (key != "target" && key != "property" && key != "interpolation" && key != "keys")
            ctx.error(ptr + "/" + key, "unknown key '" + key + "' of a track (target, property, interpolation, keys)");
    // contains comes first because [] on a const json must not be asked for a missing key.
    if (!j.contains("property") || !j["property"].is_string() ||
        !parseProperty(j["property"].get<std::string>(), t.property))
        return ctx.error(ptr + "/property",
                         "expected one of position, rotation, scale, color, alpha, active, sprite");
    // Flags and sprites have no values in between, so they step by default, and "linear" is
    // reported as an error and leaves them stepping.
    const bool stepOnly = t.property == TrackProperty::Active || t.property == TrackProperty::Sprite;
    t.interpolation = stepOnly ? Interpolation::Step : Interpolation::Linear;
    if (j.contains("interpolation")) {
        const json& i = j["interpolation"];
        // A json value of another type simply compares unequal to a string, so a number or a list
        // here ends in the last error.
        if (i == "step") t.interpolation = Interpolation::Step;
        else if (i == "linear" && !stepOnly) t.interpolation = Interpolation::Linear;
        else if (i == "linear") ctx.error(ptr + "/interpolation", std::string(propertyName(t.property)) + " tracks only step");
        else ctx.error(ptr + "/interpolation", "expected \"linear\" or \"step\"");
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return ctx.error(ptr + "/keys", "expected a list of [time, value], at least one");
    const json& keys = j["keys"];
    t.keys.resize(keys.size());
    float prev = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string kp = ptr + "/keys/" + std::to_string(i);
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2 || !finite(k[0])) {
            ctx.error(kp, "expected [time, value]");
            continue;
        }
        const float time = k[0].get<float>();
        // Equal times are allowed and make a jump: with keys at 0.5 and 0.5 the later one holds
        // from 0.5 on. A refused time does not move `prev`: in 0, 0.5, 0.3, 0.6 only 0.3 is
        // reported.
        if (time < 0 || time < prev) {
            ctx.error(kp + "/0", "key times start at 0 or later and never go back");
            continue;
        }
        prev = time;
        t.keys[i].time = time;
        loadValue(k[1], t.property, t.keys[i], ctx, kp + "/1", holder);
    }
    lastTime = std::max(lastTime, prev);

    if (j.contains("target") && !j["target"].is_string())
        return ctx.error(ptr + "/target", "expected the path of an object below this one");
    t.targetPath = j.contains("target") ? j["target"].get<std::string>() : "";
    // An empty target or "." means the holder itself; "door/handle" becomes "./door/handle", a
    // path below the holder.
    const std::string path = t.targetPath.empty() || t.targetPath == "." ? "." : "./" + t.targetPath;
    // Captures nothing, so the track comes in through `to`, the &t given to ctx.link. Returning
    // false refuses the target, with the reason in `whyNot`.
    const auto bindTrack = [](void* to, const void*, SceneObject& target, std::string& whyNot) {
        auto& track = *static_cast<AnimationTrack*>(to);
        // Checked at binding, so a colour, alpha or sprite track on an object without an Image is
        // refused here, while applyTrack would skip it without a word.
        if (needsImage(track.property) && !target.get<Image>()) {
            whyNot = std::string("has no Image for a ") + propertyName(track.property) + " track";
            return false;
        }
        track.target.reset(&target);
        track.target.label("animation target");
        return true;
    };
    ctx.link(ptr + "/target", path, holder, {bindTrack, &t});
}

void loadState(const json& j, AnimationState& s, LoadContext& ctx, const std::string& ptr, SceneObject& holder) {
    if (!j.is_object()) return ctx.error(ptr, "expected a state {loop, length, tracks}");
    for (auto& [key, _] : j.items())
        if (key != "loop" && key != "length" && key != "default" && key != "tracks")
            ctx.error(ptr + "/" + key, "unknown key '" + key + "' of a state (loop, length, default, tracks)");
    if (j.contains("loop")) {
        if (j["loop"].is_boolean()) s.loop = j["loop"].get<bool>();
        else ctx.error(ptr + "/loop", "expected true or false");
    }
    if (j.contains("default")) {
        if (j["default"].is_boolean()) s.isDefault = j["default"].get<bool>();
        else ctx.error(ptr + "/default", "expected true or false");
    }
    if (!j.contains("tracks") || !j["tracks"].is_array())
        return ctx.error(ptr + "/tracks", "expected a list of tracks");
    const json& tracks = j["tracks"];
    s.tracks.resize(tracks.size());  // links point into the tracks, so the list is sized first
    float last = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        loadTrack(tracks[i], s.tracks[i], last, ctx, ptr + "/tracks/" + std::to_string(i), holder);
    // The latest key of the tracks sets the length: tracks ending at 0.4 and 1.2 give 1.2. An
    // explicit "length" of 2 would hold the last pose 0.8 s longer, and one below 1.2 would cut
    // the end off. A bad length is reported and the default stays.
    s.length = last;
    if (j.contains("length")) {
        if (finite(j["length"]) && j["length"].get<float>() >= 0) s.length = j["length"].get<float>();
        else ctx.error(ptr + "/length", "expected a length in seconds, 0 or more");
    }
}

}  // namespace

void Codec<AnimationStates>::load(JsonIn in, AnimationStates& v, LoadContext& ctx, const std::string& ptr,
                                  SceneObject& holder) {
    const nlohmann::json& j = jsonOf(in);
    if (!j.is_object()) return ctx.error(ptr, "expected states by name: {\"open\": {...}, ...}");
    // Clearing before the resize gives each state fresh defaults, so nothing of an earlier load
    // lingers in loop, length or tracks.
    v.list.clear();
    v.list.resize(j.size());
    std::size_t i = 0;
    int defaults = 0;
    // A json object iterates in order of its keys, so the list is sorted by state name, whatever
    // the order in the file.
    for (auto& [name, state] : j.items()) {
        const std::string sp = ptr + "/" + name;
        if (name.empty()) ctx.error(sp, "a state needs a name");
        v.list[i].name = name;
        loadState(state, v.list[i], ctx, sp, holder);
        // Counts only default states and reports at the second, so three defaults still give one
        // error.
        if (v.list[i].isDefault && ++defaults == 2) ctx.error(sp + "/default", "only one state can be the default");
        ++i;
    }
}

// Tracks are written as target and property without their keys, so this is a summary to look at;
// loadTrack would refuse it for the missing "keys".
void Codec<AnimationStates>::dump(const AnimationStates& v, JsonOut slot) {
    nlohmann::json& out = jsonOf(slot);
    // Makes an empty list come out as {} and not as null.
    out = json::object();
    for (auto& s : v.list) {
        json tracks = json::array();
        for (auto& t : s.tracks) tracks.push_back({{"target", t.targetPath}, {"property", propertyName(t.property)}});
        out[s.name] = {{"loop", s.loop}, {"default", s.isDefault}, {"length", s.length}, {"tracks", tracks}};
    }
}

// The plain copy still points at the targets of `a`. A target that was copied too is swapped for
// its copy, so a copied door moves its own handle; a target outside the copied objects stays
// shared with `a`.
void Codec<AnimationStates>::copy(const AnimationStates& a, AnimationStates& b, const CopyMap& map) {
    b = a;
    for (auto& s : b.list)
        for (auto& t : s.tracks) {
            auto it = t.target ? map.objects.find(t.target.get()) : map.objects.end();
            if (it != map.objects.end()) t.target.reset(it->second);
            t.target.label("animation target");
        }
}

}  // namespace hotel
