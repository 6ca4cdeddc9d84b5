#include "platform/ui/text.h"

#include "platform/rect_transform.h"
#include "platform/reflect.h"

namespace hotel {

void Text::reflect(ClassBuilder<Text>& c) {
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("hitTestable", &Text::hitTestable)
        .field("size", &Text::size);
}
HOTEL_REGISTER(Text, "Text");

Rect Text::localRect() const {
    if (size.x > 0 && size.y > 0) {
        const Vec2 half = size / kPixelsPerUnit * 0.5f;
        return {half * -1.0f, half};
    }
    if (auto* rt = object().get<RectTransform>()) return rt->localRect();
    const Vec2 half = Vec2{fontSize * 0.6f * static_cast<float>(text.size()), fontSize * 1.2f} / kPixelsPerUnit * 0.5f;
    return {half * -1.0f, half};
}

bool Text::hitTest(Vec2 world) const { return hitTestable && containsWorld(object(), localRect(), world); }

std::optional<Rect> Text::worldBounds() const { return worldBoundsOf(object(), localRect()); }

void Text::dump(nlohmann::json& entry) const { entry["text"] = text; }

}  // namespace hotel
