/*
 * Keeps an engine's overlays as plain pointers, painting them in the order added and offering
 * input in reverse, so the topmost answers first. It does not own them: an overlay must be removed
 * before it is destroyed.
 */
#include "platform/render/overlay.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace hotel {

OverlayStack& OverlayStack::of(Engine& engine) {
    if (auto* stack = engine.module<OverlayStack>()) return *stack;
    return engine.addModule(std::make_unique<OverlayStack>(engine));
}

void OverlayStack::add(Overlay& overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) overlays_.push_back(&overlay);
    changed();
}

void OverlayStack::remove(Overlay& overlay) {
    std::erase(overlays_, &overlay);
    changed();
}

void OverlayStack::changed() {
    ++version_;
    engine_.markChanged();
}

void OverlayStack::draw(OverlayPainter& painter) const {
    for (auto* o : overlays_) o->draw(painter);
}

bool OverlayStack::takeInput(const InputEvent& e) {
    const Viewport& vp = engine_.viewport();
    // With a 720 x 360 viewport at (0, 40), screen point (360, 220) becomes (720, 360) in the 1440
    // x 720 reference space.
    const Vec2 reference{(e.screen.x - vp.x) * kReferenceWidth / vp.w, (e.screen.y - vp.y) * kReferenceHeight / vp.h};
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
        if ((*it)->takeInput(e.kind, reference)) return true;
    return false;
}

}  // namespace hotel
