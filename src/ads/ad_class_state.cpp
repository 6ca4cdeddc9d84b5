/*
 * Keeps one AdClassState per engine, and uses member pointers so that one function can serve any
 * banner slot.
 */
#include "ads/ad_class_state.h"

#include "platform/core/engine.h"
#include "platform/services/log.h"

namespace hotel {

AdClassState& AdClassState::of(Engine& engine) {
    if (auto* s = engine.module<AdClassState>()) return *s;
    return engine.addModule(std::make_unique<AdClassState>());
}

void AdClassState::listenToBanner(BannerSlotField banner, std::optional<BannerLogHandlers> AdClassState::*handlers) {
    auto& h = this->*handlers;
    if (!h)
        h = BannerLogHandlers::make(Engine::current().log(), [this, banner] {
            // Read when the line is logged, so a banner replaced since then is not asked.
            auto& slot = this->*banner;
            return slot ? slot->response() : std::nullopt;
        });
    // The slot must already hold a banner here.
    h->attachTo(*(this->*banner));
}

}  // namespace hotel
