#include "platform/core/behaviour.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/event_system.h"
#include "platform/core/json_slot_access.h"
#include "platform/core/registry.h"

namespace hotel {

void Behaviour::onAttached() {
    engine().invoke(*this, "onCreate", [&] { onCreate(); });
}

void Behaviour::onLiveChanged(bool live) {
    if (live)
        engine().invoke(*this, "onActivate", [&] { onActivate(); });
    else
        engine().invoke(*this, "onDeactivate", [&] { onDeactivate(); });
    // Hidden or destroyed: its sequences stop for good, at once unless one of them is running now (the
    // engine then drops them once that step has finished). A finger still holding it keeps them.
    if (!live && !object().activeInTree() && !resuming_ && !engine().events().holds(object()))
        sequences_.clear();
}

void Behaviour::onDetached() {
    engine().invoke(*this, "onDestroy", [&] { onDestroy(); });
    // A sequence that destroyed its own object finishes its step; the engine drops it afterwards.
    if (!resuming_) sequences_.clear();
}

void Behaviour::start(Sequence sequence) {
    if (sequence.done()) return;
    const bool outer = resuming_;
    resuming_ = true;
    try {
        sequence.resume();
    } catch (...) {
        resuming_ = outer;
        throw;  // the handler that started it reports it
    }
    resuming_ = outer;
    if (!sequence.done() && attached()) sequences_.push_back(std::move(sequence));
}

std::size_t Behaviour::runningSequences() const {
    std::size_t n = 0;
    for (auto& s : sequences_)
        if (!s.done()) ++n;
    return n;
}

void Behaviour::dump(JsonOut slot) const {
    nlohmann::json& entry = jsonOf(slot);
    nlohmann::json fields = nlohmann::json::object();
    for (auto& f : componentClass().fields) fields[f.name] = fieldValue(f, *this);
    entry["behaviours"].push_back({{"class", typeName()}, {"enabled", enabled()}, {"fields", std::move(fields)}});
}

}  // namespace hotel
