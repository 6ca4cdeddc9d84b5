// A line or block of text on an object, drawn with the game's font.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hotel {

template <class T>
class ClassBuilder;

// Where the lines of a text sit in its box; scene files name them "left", "center" and "right".
enum class TextAlign : std::uint8_t { Left, Center, Right };

class Text final : public Component {
public:
    static void reflect(ClassBuilder<Text>& c);

    Text() { drawKind_ = DrawKind::Text; }

    // What is drawn changes only through these setters, so that the engine sees every change.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize() const { return fontSize_; }  // reference pixels
    void setFontSize(float px);
    const Color& color() const { return color_; }
    void setColor(Color color);
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align);
    bool hitTestable() const { return hitTestable_; }
    void setHitTestable(bool on) { hitTestable_ = on; }
    Vec2 size() const { return size_; }  // reference pixels; zero: the UI rectangle
    void setSize(Vec2 size);

    Rect localRect() const;
    bool hitTest(Vec2 world) const override;
    std::optional<Rect> worldBounds() const override;
    void dump(JsonOut entry) const override;

private:
    void changed();

    std::string text_;
    float fontSize_ = 36;
    Color color_{0.29f, 0.23f, 0.36f, 1};
    TextAlign align_ = TextAlign::Center;
    bool hitTestable_ = false;
    Vec2 size_{};
};

}  // namespace hotel
