// A picture on an object: sprite, tint with alpha, fill amount, and the area that takes pointer events.
#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/math.h"

namespace hotel {

template <class T>
class ClassBuilder;

class Image : public Component {
public:
    static void reflect(ClassBuilder<Image>& c);

    SpriteId sprite;
    Color color{};
    std::string fillMode = "none";  // "none", "horizontal" or "radial"
    bool preserveAspect = false;
    bool hitTestable = true;
    Vec2 size{};  // reference pixels; zero: the UI rectangle, else the picture's native size

    float fill() const { return fill_; }
    void setFill(float amount);  // clamped to 0..1
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    // Resizes the picture to its sprite's native size (in reference pixels).
    void setNativeSize();

    // The drawn rectangle in the object's own units.
    Rect localRect() const;
    bool hitTest(Vec2 world) const override;
    std::optional<Rect> worldBounds() const override;
    void dump(nlohmann::json& entry) const override;

protected:
    void onAttached() override;

private:
    float fill_ = 1.0f;
};

}  // namespace hotel
