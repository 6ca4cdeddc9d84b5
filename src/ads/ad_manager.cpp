#include "ads/ad_manager.h"

#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void AdManager::reflect(ClassBuilder<AdManager>& c) { c.method("bannerShow", &AdManager::bannerShow); }
HOTEL_REGISTER(AdManager, "AdManager");

Ref<AdManager> AdManager::Instance() {
    static Ref<AdManager> instance;
    if (!instance) instance.reset(Engine::current().find<AdManager>());
    Ref<AdManager> out = instance;
    out.label("AdManager instance");
    return out;
}

}  // namespace hotel
