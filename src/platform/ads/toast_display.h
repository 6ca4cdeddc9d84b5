// Toasts on the desktop, for content makers (`hotel play --show-toasts`): each text is drawn at the bottom
// of the game for two seconds of game time, one after the other in the order they came.
#pragma once

#include <deque>
#include <string>

#include "platform/core/engine_module.h"
#include "platform/render/overlay.h"

namespace hotel {

class Engine;

class ToastDisplay final : public EngineModule, private Overlay {
public:
    static constexpr double kSeconds = 2.0;

    explicit ToastDisplay(Engine& engine);
    ~ToastDisplay() override;
    ToastDisplay(const ToastDisplay&) = delete;
    ToastDisplay& operator=(const ToastDisplay&) = delete;

    void show(std::string text);
    // The text on screen now; empty when none.
    std::string current() const { return queue_.empty() ? std::string() : queue_.front(); }
    std::size_t waiting() const { return queue_.empty() ? 0 : queue_.size() - 1; }

    void afterSequences(float dt) override;
    double workDueIn() const override;
    void dumpState(JsonOut dump) const override;

private:
    void draw(OverlayPainter& painter) const override;

    OverlayStack& overlays_;
    std::deque<std::string> queue_;
    double shownFor_ = 0;
};

}  // namespace hotel
