#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include "platform/ui/rect_transform.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void Text::reflect(ClassBuilder<Text>& c) {
    c.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize_)
        .field("color", &Text::color_)
        .field("align", &Text::align_)
        .field("hitTestable", &Text::hitTestable_)
        .field("size", &Text::size_);
}
HOTEL_REGISTER(Text, "Text");

void Text::changed() {}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Text::setFontSize(float px) {
    fontSize_ = px;
    changed();
}

void Text::setColor(Color color) {
    color_ = color;
    changed();
}

void Text::setAlign(std::string align) {
    align_ = std::move(align);
    changed();
}

void Text::setSize(Vec2 size) {
    size_ = size;
    changed();
}

Rect Text::localRect() const {
    if (size_.x > 0 && size_.y > 0) {
        const Vec2 half = size_ / kPixelsPerUnit * 0.5f;
        return {half * -1.0f, half};
    }
    if (auto* rt = object().get<RectTransform>()) return rt->localRect();
    const Vec2 half = Vec2{fontSize_ * 0.6f * static_cast<float>(text_.size()), fontSize_ * 1.2f} / kPixelsPerUnit * 0.5f;
    return {half * -1.0f, half};
}

bool Text::hitTest(Vec2 world) const { return hitTestable_ && containsWorld(object(), localRect(), world); }

std::optional<Rect> Text::worldBounds() const { return worldBoundsOf(object(), localRect()); }

void Text::dump(nlohmann::json& entry) const { entry["text"] = text_; }

}  // namespace hotel
