// A picture on an object: sprite, tint with alpha, fill amount, and the area that takes pointer events.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/asset_ids.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hotel {

template <class T>
class ClassBuilder;

// How much of a picture shows: all of it, a part from the left, or a sector clockwise from the top.
// Scene files name them "none", "horizontal" and "radial".
enum class FillMode : std::uint8_t { None, Horizontal, Radial };

class Image final : public Component {
public:
    static void reflect(ClassBuilder<Image>& c);

    Image() { drawKind_ = DrawKind::Image; }

    // What is drawn changes only through these setters, so that the engine sees every change.
    const SpriteId& sprite() const { return sprite_; }
    void setSprite(SpriteId sprite);
    const Color& color() const { return color_; }
    void setColor(Color color);
    float alpha() const { return color_.a; }
    void setAlpha(float a);
    float fill() const { return fill_; }
    void setFill(float amount);  // clamped to 0..1
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool keep);
    bool hitTestable() const { return hitTestable_; }
    void setHitTestable(bool on) { hitTestable_ = on; }
    Vec2 size() const { return size_; }  // reference pixels; zero: the UI rectangle, else the native size
    void setSize(Vec2 size);

    // Resizes the picture to its sprite's native size (in reference pixels).
    void setNativeSize();

    // The drawn rectangle in the object's own units.
    Rect localRect() const;
    bool hitTest(Vec2 world) const override;
    std::optional<Rect> worldBounds() const override;
    void dump(JsonOut entry) const override;

protected:
    void onAttached() override;

private:
    // Something visible changed.
    void changed();

    SpriteId sprite_;
    Color color_{};
    float fill_ = 1.0f;
    FillMode fillMode_ = FillMode::None;
    bool preserveAspect_ = false;
    bool hitTestable_ = true;
    Vec2 size_{};
};

}  // namespace hotel
