#include "ads/ad_class_state.h"

#include "platform/core/engine.h"

namespace hotel {

AdClassState& AdClassState::of(Engine& engine) {
    if (auto* s = engine.module<AdClassState>()) return *s;
    return engine.addModule(std::make_unique<AdClassState>());
}

}  // namespace hotel
