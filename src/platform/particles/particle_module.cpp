#include "platform/particles/particle_module.h"

#include <vector>

#include "platform/engine.h"
#include "platform/particles/particle_effect.h"

namespace hotel {

void ParticleModule::afterPhysics(float dt) {
    std::vector<ParticleEffect*> live;
    for (auto* root : engine_.roots())
        forEachInTree(*root, [&](SceneObject& o) {
            if (!o.activeInTree()) return;
            for (auto* e : o.getAll<ParticleEffect>())
                if (e->live()) live.push_back(e);
        });
    // Advancing touches nothing but the effect's own particles, so the list stays valid.
    for (auto* e : live) e->advance(dt);
}

}  // namespace hotel
