// A card shown over the game (a question for a grown-up, a loading card) that takes every touch and the
// back key while it shows, so nothing under it hears them; game time goes on.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_module.h"
#include "platform/core/event_list.h"

namespace hotel {

template <class T>
class ClassBuilder;

class ModalCard : public Component {
public:
    static void reflect(ClassBuilder<ModalCard>& c);

    // Called instead of the game's own back key while the card shows (the card usually closes itself).
    EventList back;

    // Every point of the screen is the card's, unless a control on it lies there.
    bool hitTest(Vec2 /*world*/) const override { return true; }
    void dump(JsonOut entry) const override;

protected:
    void onLiveChanged(bool live) override;
    void onDetached() override;
};

// The cards that show, latest on top: the back key goes to the top one and never reaches the game.
class ModalCards final : public EngineModule {
public:
    static ModalCards& of(Engine& engine);

    void shown(ModalCard& card);
    void hidden(ModalCard& card);
    ModalCard* top() const { return shown_.empty() ? nullptr : shown_.back(); }

    bool takeInput(const InputEvent& e) override;

private:
    std::vector<ModalCard*> shown_;
};

}  // namespace hotel
