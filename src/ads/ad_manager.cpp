#include "ads/ad_manager.h"

#include "platform/core/engine.h"
#include "platform/core/single_instance.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void AdManager::reflect(ClassBuilder<AdManager>& c) { c.method("bannerShow", &AdManager::bannerShow); }
HOTEL_REGISTER(AdManager, "AdManager");

Ref<AdManager> AdManager::Instance() { return SingleInstance<AdManager>::get("AdManager instance"); }

}  // namespace hotel
