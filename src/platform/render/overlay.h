// Layers drawn above the game (the desktop stand-ins' test ads, forms and messages) that see pointer and
// back-key input before the game does. Positions are reference pixels: 1440 x 720, y down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/math.h"
#include "platform/core/input.h"

namespace hotel {

class Engine;

// What an overlay may draw with; the window's renderer and the screenshot canvas both provide it.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual void fillRect(const Rect& r, Color c) = 0;
    virtual void outlineRect(const Rect& r, Color c, float thickness) = 0;
    // One line of text centred on a point; `pixelSize` is its height in reference pixels.
    virtual void text(const std::string& s, Vec2 centre, float pixelSize, Color c) = 0;
};

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void draw(OverlayPainter& painter) const = 0;
    // Sees one event before the game, the pointer in reference pixels; true takes it from the game.
    virtual bool takeInput(InputKind /*kind*/, Vec2 /*reference*/) { return false; }
};

class OverlayStack final : public EngineModule {
public:
    explicit OverlayStack(Engine& engine) : engine_(engine) {}
    // The stack of an engine, added on first use.
    static OverlayStack& of(Engine& engine);

    // A later overlay is drawn above an earlier one and asked about input first. The overlay must
    // stay alive until it is removed.
    void add(Overlay& overlay);
    void remove(Overlay& overlay);
    bool empty() const { return overlays_.empty(); }

    // Overlays call this whenever what they draw changes, so the window draws a new frame.
    void changed();
    std::uint64_t version() const { return version_; }

    void draw(OverlayPainter& painter) const;
    bool takeInput(const InputEvent& e) override;

private:
    Engine& engine_;
    std::vector<Overlay*> overlays_;
    std::uint64_t version_ = 0;
};

}  // namespace hotel
