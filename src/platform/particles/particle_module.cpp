#include "platform/particles/particle_module.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/particles/particle_effect.h"

namespace hotel {

ParticleModule* ParticleModule::of(Engine& engine) { return engine.module<ParticleModule>(); }

void ParticleModule::add(ParticleEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) effects_.push_back(&effect);
}

void ParticleModule::remove(ParticleEffect& effect) { std::erase(effects_, &effect); }

void ParticleModule::afterPhysics(float dt) {
    // Advancing touches nothing but the effect's own particles, so the list stays as it is.
    for (auto* e : effects_) e->advance(dt);
}

double ParticleModule::workDueIn() const {
    for (auto* e : effects_)
        if (e->busy()) return 0;
    return Engine::kNoWork;
}

}  // namespace hotel
