// Advances every live particle effect once a frame, after physics. Effects sign in while they are
// attached, so a frame walks a list rather than the tree.
#pragma once

#include <vector>

#include "platform/core/engine_module.h"

namespace hotel {

class Engine;
class ParticleEffect;

class ParticleModule : public EngineModule {
public:
    explicit ParticleModule(Engine& engine) : engine_(engine) {}
    static ParticleModule* of(Engine& engine);

    void afterPhysics(float dt) override;
    double workDueIn() const override;

    void add(ParticleEffect& effect);
    void remove(ParticleEffect& effect);
    std::size_t size() const { return effects_.size(); }

private:
    Engine& engine_;
    std::vector<ParticleEffect*> effects_;
};

}  // namespace hotel
