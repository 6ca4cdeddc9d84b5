/*
 * Keeps a component's live state in step with its attachment, its enabled flag and its object's
 * place in the tree, and reports each change once through onLiveChanged. Attaching runs onAttached
 * before the first such report.
 */
#include "platform/core/component.h"

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace hotel {

Engine& Component::engine() const { return *owner_->engine(); }

const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return class_ ? class_->name : unnamed;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshLive();
}

void Component::attach() {
    if (attached_) return;
    if (!class_) class_ = Registry::instance().find(typeid(*this));
    attached_ = true;
    onAttached();
    refreshLive();
}

void Component::detach() {
    if (!attached_) return;
    refreshLive();
    onDetached();
    attached_ = false;
    life_.reset();
}

void Component::refreshLive() {
    const bool now = attached_ && enabled_ && owner_->activeInTree();
    if (now == live_) return;
    // Stored before the handler runs, so a nested refresh sees the new state and returns.
    live_ = now;
    owner_->changed();
    onLiveChanged(now);
}

}  // namespace hotel
