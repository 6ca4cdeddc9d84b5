// Advances every live particle effect once a frame, after physics.
#pragma once

#include "platform/core/engine_module.h"

namespace hotel {

class Engine;

class ParticleModule : public EngineModule {
public:
    explicit ParticleModule(Engine& engine) : engine_(engine) {}
    void afterPhysics(float dt) override;

private:
    Engine& engine_;
};

}  // namespace hotel
