// Advances every live animation player once a frame, after physics. Players sign in while they are
// attached, so a frame walks a list rather than the tree.
#pragma once

#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"

namespace hotel {

class Engine;
class AnimationPlayer;
class Component;

class AnimationModule : public EngineModule {
public:
    explicit AnimationModule(Engine& engine) : engine_(engine) {}
    static AnimationModule* of(Engine& engine);

    void afterPhysics(float dt) override;
    double workDueIn() const override;

    void add(AnimationPlayer& player);
    void remove(AnimationPlayer& player);
    std::size_t size() const { return players_.size(); }

private:
    Engine& engine_;
    std::vector<AnimationPlayer*> players_;  // in the order they were attached
    std::vector<Ref<Component>> live_;      // reused every frame
};

}  // namespace hotel
