#include "platform/animation/animation_module.h"

#include <vector>

#include "platform/animation/animation_player.h"
#include "platform/core/engine.h"

namespace hotel {

void AnimationModule::afterPhysics(float dt) {
    // Collected first: a track may switch objects on and off, and with them other players.
    std::vector<Ref<Component>> live;
    for (auto* root : engine_.roots())
        forEachActiveInTree(*root, [&](SceneObject& o) {
            for (auto& c : o.components())
                if (auto* p = dynamic_cast<AnimationPlayer*>(c.get()); p && p->live()) live.emplace_back(p);
        });
    for (auto& ref : live)
        if (auto* p = static_cast<AnimationPlayer*>(ref.get())) p->advance(dt);
}

}  // namespace hotel
