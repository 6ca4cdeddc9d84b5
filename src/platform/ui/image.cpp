#include "platform/ui/image.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/reflect.h"

namespace hotel {

void Image::reflect(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill", &Image::fill_)
        .field("fillMode", &Image::fillMode)
        .field("preserveAspect", &Image::preserveAspect)
        .field("hitTestable", &Image::hitTestable)
        .field("size", &Image::size);
}
HOTEL_REGISTER(Image, "Image");

void Image::setFill(float amount) { fill_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::onAttached() { setFill(fill_); }

void Image::setNativeSize() {
    Engine* e = object().engine();
    const Vec2 native = e && e->spriteSize ? e->spriteSize(sprite) : Vec2{100, 100};
    if (auto* rt = object().get<RectTransform>()) {
        // The span between the anchors stays; the added size makes up the rest.
        rt->size = rt->size + (native - rt->sizeUnits() * kPixelsPerUnit);
        rt->applyLayout();
    } else {
        size = native;
    }
}

Rect Image::localRect() const {
    if (auto* rt = object().get<RectTransform>()) return rt->localRect();
    Vec2 px = size;
    if (px.x <= 0 || px.y <= 0) {
        Engine* e = object().engine();
        px = e && e->spriteSize ? e->spriteSize(sprite) : Vec2{100, 100};
    }
    const Vec2 half = px / kPixelsPerUnit * 0.5f;
    return {half * -1.0f, half};
}

bool Image::hitTest(Vec2 world) const { return hitTestable && containsWorld(object(), localRect(), world); }

std::optional<Rect> Image::worldBounds() const { return worldBoundsOf(object(), localRect()); }

void Image::dump(nlohmann::json& entry) const {
    entry["image"] = {{"color", {color.r, color.g, color.b, color.a}},
                      {"fill", fill_},
                      {"sprite", sprite.empty() ? nlohmann::json() : nlohmann::json(sprite.id)},
                      {"enabled", enabled()}};
}

}  // namespace hotel
