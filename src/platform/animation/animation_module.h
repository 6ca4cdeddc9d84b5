// Advances every live animation player once a frame, after physics.
#pragma once

#include "platform/core/engine_module.h"

namespace hotel {

class Engine;

class AnimationModule : public EngineModule {
public:
    explicit AnimationModule(Engine& engine) : engine_(engine) {}
    void afterPhysics(float dt) override;

private:
    Engine& engine_;
};

}  // namespace hotel
