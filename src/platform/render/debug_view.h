// The F1 debug view: names of the objects under the pointer with their bounds, and outlines that other
// back ends hand in (the physics module's collider outlines), all drawn over the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/core/math.h"

namespace hotel {

class Engine;
class SceneObject;
class TextCache;

// A closed polygon in world units and the colour it is drawn in.
struct DebugOutline {
    std::vector<Vec2> points;
    Color color{0.49f, 0.84f, 0.69f, 1};
};
using OutlineSource = std::function<std::vector<DebugOutline>()>;

class DebugView {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void toggle() { enabled_ = !enabled_; }

    // Each source is asked once per drawn frame while the view is on.
    void addOutlines(OutlineSource source) { sources_.push_back(std::move(source)); }

    // The active objects whose live components cover a world point, topmost first.
    static std::vector<SceneObject*> objectsAt(Engine& engine, Vec2 world);

    void draw(SDL_Renderer& renderer, TextCache& texts, Engine& engine, const Affine& worldToScreen);

private:
    bool enabled_ = false;
    std::vector<OutlineSource> sources_;
};

}  // namespace hotel
