/*
 * Holds a text's content and style and works out the box it covers. The setters here store a value
 * and report it through changed(); scene values go into the fields through the reflected list, the
 * alignment by way of its codec. Hit testing and world bounds share localRect(), which takes the
 * box from the set size, the UI rectangle or an estimate.
 */
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_slot_access.h"
#include "platform/ui/rect_transform.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

template <>
struct Codec<TextAlign> {
    static constexpr std::pair<TextAlign, const char*> kNames[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};
    static void load(JsonIn in, TextAlign& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        const nlohmann::json& j = jsonOf(in);
        if (j.is_string())
            for (auto& [align, name] : kNames)
                if (j.get<std::string>() == name) {
                    v = align;
                    return;
                }
        // Reached for a non-string as well as an unknown name; the alignment stays as it was.
        ctx.error(ptr, "expected \"left\", \"center\" or \"right\"");
    }
    static void dump(const TextAlign& v, JsonOut slot) {
        nlohmann::json& out = jsonOf(slot);
        for (auto& [align, name] : kNames)
            if (align == v) {
                out = name;
                return;
            }
        out = "center";
    }
    static void copy(const TextAlign& a, TextAlign& b, const CopyMap&) { b = a; }
};

void Text::reflect(ClassBuilder<Text>& c) {
    c.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize_, kPictureSizeRange)
        .field("color", &Text::color_)
        .field("align", &Text::align_)
        .field("hitTestable", &Text::hitTestable_)
        .field("size", &Text::size_, kPictureSizeRange);
}
HOTEL_REGISTER(Text, "Text");

void Text::changed() { object().changed(); }

void Text::setText(std::string text) {
    // Equal text returns early and reports no change, unlike the other setters here.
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

void Text::setAlign(TextAlign align) {
    align_ = align;
    changed();
}

void Text::setSize(Vec2 size) {
    size_ = size;
    changed();
}

Rect Text::localRect() const {
    // Both sides must be positive for the set size to count; it then wins over the UI rectangle,
    // the reverse of Image.
    if (size_.x > 0 && size_.y > 0) {
        const Vec2 half = size_ / kPixelsPerUnit * 0.5f;
        return {half * -1.0f, half};
    }
    if (auto* rt = object().get<RectTransform>()) return rt->localRect();
    // Estimated as one line from the length in bytes: five bytes at font size 36 give 36 x 0.6 x 5
    // = 108 by 43.2 reference pixels, centred on the object.
    const Vec2 half = Vec2{fontSize_ * 0.6f * static_cast<float>(text_.size()), fontSize_ * 1.2f} / kPixelsPerUnit * 0.5f;
    return {half * -1.0f, half};
}

bool Text::hitTest(Vec2 world) const { return hitTestable_ && containsWorld(object(), localRect(), world); }

std::optional<Rect> Text::worldBounds() const { return worldBoundsOf(object(), localRect()); }

void Text::dump(JsonOut entry) const { jsonOf(entry)["text"] = text_; }

}  // namespace hotel
