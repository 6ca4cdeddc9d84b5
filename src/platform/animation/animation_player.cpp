/*
 * Plays one state at a time. Both play and onLiveChanged go through start, which sets the clock to
 * 0 and applies the first pose; after that AnimationModule calls advance each frame, which moves
 * the clock and applies the pose again through applyTrack. The player is on the module's list
 * while attached.
 */
#include "platform/animation/animation_player.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_codec.h"
#include "platform/animation/animation_module.h"
#include "platform/core/engine.h"
#include "platform/core/json_slot_access.h"
#include "platform/services/log.h"

namespace hotel {

void AnimationPlayer::reflect(ClassBuilder<AnimationPlayer>& c) {
    c.field("states", &AnimationPlayer::states).state("lastState", &AnimationPlayer::lastState_);
}
HOTEL_REGISTER(AnimationPlayer, "AnimationPlayer");

AnimationPlayer::~AnimationPlayer() {
    // module_ is null after onDetached, so this matters only for a player destroyed while still
    // attached; the module would otherwise keep a dangling pointer.
    if (module_) module_->remove(*this);
}

void AnimationPlayer::onAttached() {
    module_ = AnimationModule::of(engine());
    if (module_) module_->add(*this);
}

void AnimationPlayer::onDetached() {
    if (module_) module_->remove(*this);
    module_ = nullptr;
}

void AnimationPlayer::play(const std::string& state) {
    for (std::size_t i = 0; i < states.list.size(); ++i)
        if (states.list[i].name == state) return start(i);
    if (Engine* e = object().engine()) e->log().error(object().path() + ": AnimationPlayer has no state '" + state + "'");
}

void AnimationPlayer::onLiveChanged(bool live) {
    if (!live) return;  // the pose stays as it is
    // Without a default state nothing is restarted, and a state that was playing goes on from the
    // time where it froze.
    for (std::size_t i = 0; i < states.list.size(); ++i)
        if (states.list[i].isDefault) return start(i);
}

void AnimationPlayer::start(std::size_t index) {
    current_ = index;
    posed_ = true;
    lastState_ = states.list[index].name;
    time_ = 0;
    playing_ = true;
    // A state started during a frame is not moved on by that frame: its time is the game time since it began.
    Engine* e = object().engine();
    hasStartedFrame_ = e != nullptr;
    startedFrame_ = e ? e->frame() : 0;
    apply();
}

void AnimationPlayer::advance(float dt) {
    if (!playing_ || !posed_ || current_ >= states.list.size() || !live()) return;
    // A state started in frame 10 stays at time 0 for that frame and gets its first dt in frame
    // 11.
    if (hasStartedFrame_ && startedFrame_ == engine().frame()) return;
    const AnimationState& s = states.list[current_];
    time_ += dt;
    // The small slack absorbs float sums: with a length of 0.5, a time of 0.499995 counts as the
    // end. The time is then set to the length, so the last pose is exact.
    if (!s.loop && time_ + 1e-5f >= s.length) {
        time_ = s.length;
        playing_ = false;
    }
    apply();
}

void AnimationPlayer::apply() {
    if (current_ >= states.list.size()) return;
    const AnimationState& s = states.list[current_];
    // time_ itself keeps growing in a loop and is only wrapped here: 5 s into a 2 s loop samples
    // at 1 s. fmod by a zero length would give NaN, hence the test.
    const float t = s.loop && s.length > 0 ? std::fmod(time_, s.length) : time_;
    for (auto& track : s.tracks) applyTrack(track, t);
}

void AnimationPlayer::dump(JsonOut slot) const {
    nlohmann::json& entry = jsonOf(slot);
    entry["animation"] = {{"enabled", enabled()}, {"lastState", lastState_}};
}

}  // namespace hotel
