/*
 * Samples keyframe tracks at a given time and writes the result to scene objects. applyTrack is
 * the way in: it takes sprites straight from keyAt and the other properties as up to four numbers
 * from sampleValue, which itself uses keyAt for stepped tracks. Both samplers need at least one
 * key and keys in time order, as they search by halves.
 */
#include "platform/animation/animation_state.h"

#include <algorithm>

#include "platform/ui/image.h"

namespace hotel {

const AnimationState* AnimationStates::find(const std::string& name) const {
    for (auto& s : list)
        if (s.name == name) return &s;
    // Null when no state has the name. The pointer leads into `list` and holds only until the list
    // changes.
    return nullptr;
}

const AnimationState* AnimationStates::defaultState() const {
    for (auto& s : list)
        if (s.isDefault) return &s;
    return nullptr;
}

const char* propertyName(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position: return "position";
        case TrackProperty::Rotation: return "rotation";
        case TrackProperty::Scale: return "scale";
        case TrackProperty::Color: return "color";
        case TrackProperty::Alpha: return "alpha";
        case TrackProperty::Active: return "active";
        case TrackProperty::Sprite: return "sprite";
    }
    return "?";
}

int valueCount(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position:
        case TrackProperty::Scale: return 2;
        case TrackProperty::Color: return 4;
        case TrackProperty::Rotation:
        case TrackProperty::Alpha:
        case TrackProperty::Active: return 1;
        case TrackProperty::Sprite: return 0;
    }
    return 0;
}

bool needsImage(TrackProperty p) {
    return p == TrackProperty::Color || p == TrackProperty::Alpha || p == TrackProperty::Sprite;
}

namespace {
// Frame times add up in floats; a key due at 0.5 s is due on the frame that reached 0.5 s.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

// Finds the first key later than the time and steps back one, so of several keys at the same time
// the last wins. With keys at 0 and 0.5, a time of 0.499995 already gives the key at 0.5.
const AnimationKey& keyAt(const AnimationTrack& track, float time) {
    auto after = std::upper_bound(track.keys.begin(), track.keys.end(), time + kTimeSlack,
                                  [](float t, const AnimationKey& k) { return t < k.time; });
    return after == track.keys.begin() ? track.keys.front() : *std::prev(after);
}

std::array<float, 4> sampleValue(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (track.interpolation == Interpolation::Step || time <= keys.front().time) return keyAt(track, time).value;
    // Past this line the time lies strictly between the first and last key, so the search below
    // finds a key that has another before it.
    if (time >= keys.back().time) return keys.back().value;
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *after;
    const AnimationKey& a = *std::prev(after);
    const float span = b.time - a.time;
    // Share of the way from a to b: with keys of 10 at 1 s and 20 at 3 s, a time of 1.5 gives u =
    // 0.25 and a value of 12.5.
    const float u = span > 0 ? (time - a.time) / span : 1;
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return out;
}

void applyTrack(const AnimationTrack& track, float time) {
    SceneObject* o = track.target.get();
    // The samplers call front() on the keys, so an empty track has to stop here.
    if (!o || o->destroyed() || track.keys.empty()) return;
    // A sprite key holds an id and no numbers, so there is nothing to blend.
    if (track.property == TrackProperty::Sprite) {
        if (auto* img = o->get<Image>()) img->setSprite(keyAt(track, time).sprite);
        return;
    }
    const auto v = sampleValue(track, time);
    switch (track.property) {
        case TrackProperty::Position: o->setLocalPosition({v[0], v[1]}); break;
        case TrackProperty::Rotation: o->setLocalRotation(v[0]); break;
        case TrackProperty::Scale: o->setLocalScale({v[0], v[1]}); break;
        case TrackProperty::Color:
            if (auto* img = o->get<Image>()) img->setColor({v[0], v[1], v[2], v[3]});
            break;
        case TrackProperty::Alpha:
            if (auto* img = o->get<Image>()) img->setAlpha(v[0]);
            break;
        case TrackProperty::Active:
            // Called only on a change, so a track that holds its value does not set the flag again
            // every frame.
            if (o->activeSelf() != (v[0] >= 0.5f)) o->setActive(v[0] >= 0.5f);
            break;
        case TrackProperty::Sprite: break;
    }
}

}  // namespace hotel
