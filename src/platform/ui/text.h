// A line or block of text on an object, drawn with the game's font.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace hotel {

template <class T>
class ClassBuilder;

class Text : public Component {
public:
    static void reflect(ClassBuilder<Text>& c);

    std::string text;
    float fontSize = 36;  // reference pixels
    Color color{0.29f, 0.23f, 0.36f, 1};
    std::string align = "center";  // "left", "center" or "right"
    bool hitTestable = false;
    Vec2 size{};  // reference pixels; zero: the UI rectangle

    Rect localRect() const;
    bool hitTest(Vec2 world) const override;
    std::optional<Rect> worldBounds() const override;
    void dump(nlohmann::json& entry) const override;
};

}  // namespace hotel
