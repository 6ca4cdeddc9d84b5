/*
 * Keeps the attached players in a list, moves the live ones on in afterPhysics, and reports
 * through workDueIn whether a playing one needs further frames.
 */
#include "platform/animation/animation_module.h"

#include <algorithm>

#include "platform/animation/animation_player.h"
#include "platform/core/engine.h"

namespace hotel {

AnimationModule* AnimationModule::of(Engine& engine) { return engine.module<AnimationModule>(); }

void AnimationModule::add(AnimationPlayer& player) {
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimationModule::remove(AnimationPlayer& player) { std::erase(players_, &player); }

void AnimationModule::afterPhysics(float dt) {
    // Collected first: a track may switch objects on and off, and with them other players.
    live_.clear();
    for (auto* p : players_)
        if (p->live()) live_.emplace_back(p);
    // A player whose ref has become null is skipped, and advance tests live() again, so one
    // switched off earlier in this loop stays still.
    for (auto& ref : live_)
        if (auto* p = static_cast<AnimationPlayer*>(ref.get())) p->advance(dt);
    live_.clear();
}

double AnimationModule::workDueIn() const {
    // Zero means work is due at once.
    for (auto* p : players_)
        if (p->live() && p->isPlaying()) return 0;
    return Engine::kNoWork;
}

}  // namespace hotel
