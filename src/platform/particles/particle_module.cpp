#include "platform/particles/particle_module.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/particles/particle_effect.h"

namespace hotel {

void ParticleModule::afterPhysics(float dt) {
    std::vector<ParticleEffect*> live;
    for (auto* root : engine_.roots())
        forEachActiveInTree(*root, [&](SceneObject& o) {
            for (auto& c : o.components())
                if (auto* e = dynamic_cast<ParticleEffect*>(c.get()); e && e->live()) live.push_back(e);
        });
    // Advancing touches nothing but the effect's own particles, so the list stays valid.
    for (auto* e : live) e->advance(dt);
}

}  // namespace hotel
