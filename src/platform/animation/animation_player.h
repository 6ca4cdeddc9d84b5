// Plays named animation states on an object and its children. Playing a state starts it from its
// beginning; enabling the player starts its default state from the beginning; disabling it freezes the pose.
#pragma once

#include <string>

#include "platform/animation/animation_state.h"
#include "platform/core/component.h"

namespace hotel {

template <class T>
class ClassBuilder;
class AnimationModule;

class AnimationPlayer : public Component {
public:
    static void reflect(ClassBuilder<AnimationPlayer>& c);

    AnimationPlayer() = default;
    ~AnimationPlayer() override;

    AnimationStates states;

    // Starts a state from its beginning and shows its first pose at once. An unknown name is logged
    // and changes nothing.
    void play(const std::string& state);
    // The state last started, by play or by enabling; empty before any.
    const std::string& lastState() const { return lastState_; }
    bool isPlaying() const { return playing_; }
    float stateTime() const { return time_; }

    // Moves the current state on by dt and applies its pose; the animation module calls it.
    void advance(float dt);

    void dump(JsonOut entry) const override;

protected:
    void onLiveChanged(bool live) override;
    void onAttached() override;
    void onDetached() override;

private:
    void start(std::size_t index);
    void apply();

    std::size_t current_ = 0;  // index into states.list, valid while playing_ or posed
    bool posed_ = false;
    std::string lastState_;
    float time_ = 0;
    bool playing_ = false;
    std::uint64_t startedFrame_ = 0;
    bool hasStartedFrame_ = false;
    AnimationModule* module_ = nullptr;
};

}  // namespace hotel
