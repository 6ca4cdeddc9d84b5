/*
 * Keeps the showing cards in a list, newest last, and gives the back key to the last one. A card
 * enters when it goes live and leaves when it stops or is detached; the list holds plain pointers,
 * so a card must leave before it is destroyed.
 */
#include "platform/ui/modal_card.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/json_slot_access.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void ModalCard::reflect(ClassBuilder<ModalCard>& c) { c.field("back", &ModalCard::back); }
HOTEL_REGISTER(ModalCard, "ModalCard");

void ModalCard::dump(JsonOut entry) const { jsonOf(entry)["card"] = {{"shows", live()}}; }

void ModalCard::onLiveChanged(bool live) {
    if (live) ModalCards::of(engine()).shown(*this);
    else onDetached();
}

// Looks the module up without creating it; removing a card twice does no harm.
void ModalCard::onDetached() {
    if (Engine* e = object().engine())
        if (auto* cards = e->module<ModalCards>()) cards->hidden(*this);
}

ModalCards& ModalCards::of(Engine& engine) {
    if (auto* cards = engine.module<ModalCards>()) return *cards;
    return engine.addModule(std::make_unique<ModalCards>());
}

void ModalCards::shown(ModalCard& card) {
    // A card shown again moves to the top instead of being listed twice.
    std::erase(shown_, &card);
    shown_.push_back(&card);
}

void ModalCards::hidden(ModalCard& card) { std::erase(shown_, &card); }

bool ModalCards::takeInput(const InputEvent& e) {
    if (e.kind != InputKind::Back) return false;
    ModalCard* card = top();
    if (!card) return false;
    invokeAll(card->back, "back key");
    return true;
}

}  // namespace hotel
