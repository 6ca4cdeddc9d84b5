/*
 * Keeps a picture's look and works out the rectangle it covers. Scene values reach the private
 * fields through the reflected list, while the setters here end in changed(), which passes the
 * news to the object. Hit tests and world bounds both start from localRect(), so a picture takes
 * pointers over the same rectangle it reports. The codec translates fill modes to and from their
 * scene names.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_slot_access.h"
#include "platform/ui/rect_transform.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

template <>
struct Codec<FillMode> {
    static constexpr std::pair<FillMode, const char*> kNames[] = {
        {FillMode::None, "none"}, {FillMode::Horizontal, "horizontal"}, {FillMode::Radial, "radial"}};
    static void load(JsonIn in, FillMode& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
        const nlohmann::json& j = jsonOf(in);
        if (j.is_string())
            for (auto& [mode, name] : kNames)
                if (j.get<std::string>() == name) {
                    v = mode;
                    return;
                }
        // A value that is no string, or a name outside the table, ends here; the field keeps its
        // old mode.
        ctx.error(ptr, "expected \"none\", \"horizontal\" or \"radial\"");
    }
    static void dump(const FillMode& v, JsonOut slot) {
        nlohmann::json& out = jsonOf(slot);
        for (auto& [mode, name] : kNames)
            if (mode == v) {
                out = name;
                return;
            }
        out = "none";
    }
    static void copy(const FillMode& a, FillMode& b, const CopyMap&) { b = a; }
};

void Image::reflect(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite_)
        .field("color", &Image::color_)
        .field("fill", &Image::fill_)
        .field("fillMode", &Image::fillMode_)
        .field("preserveAspect", &Image::preserveAspect_)
        .field("hitTestable", &Image::hitTestable_)
        .field("size", &Image::size_, kPictureSizeRange);
}
HOTEL_REGISTER(Image, "Image");

void Image::changed() { object().changed(); }

void Image::setSprite(SpriteId sprite) {
    sprite_ = std::move(sprite);
    changed();
}

void Image::setColor(Color color) {
    color_ = color;
    changed();
}

void Image::setAlpha(float a) {
    color_.a = a;
    changed();
}

void Image::setFill(float amount) {
    fill_ = std::clamp(amount, 0.0f, 1.0f);
    changed();
}

void Image::setFillMode(FillMode mode) {
    fillMode_ = mode;
    changed();
}

void Image::setPreserveAspect(bool keep) {
    preserveAspect_ = keep;
    changed();
}

void Image::setSize(Vec2 size) {
    size_ = size;
    changed();
}

// The reflected fill is declared without a range, so the stored value goes through the clamping
// setter here: 1.5 becomes 1.
void Image::onAttached() { setFill(fill_); }

// With a UI rectangle, the added size is corrected by the gap between native and present size: a
// span of 200 plus 100 added is 300, so a native 250 gives 100 + (250 - 300) = 50. The present
// size is that of the last layout or resize.
void Image::setNativeSize() {
    Engine* e = object().engine();
    const Vec2 native = e ? e->spriteSizes().of(sprite_) : Vec2{100, 100};
    if (auto* rt = object().get<RectTransform>()) {
        // The span between the anchors stays; the added size makes up the rest.
        rt->resizeInPlace(rt->size + (native - rt->sizeUnits() * kPixelsPerUnit));
    } else {
        setSize(native);
    }
}

// The UI rectangle wins over a set size. Without one, a size with either side at zero or below
// falls back to the sprite's native size, or to 100 x 100 while there is no engine.
Rect Image::localRect() const {
    if (auto* rt = object().get<RectTransform>()) return rt->localRect();
    Vec2 px = size_;
    if (px.x <= 0 || px.y <= 0) {
        Engine* e = object().engine();
        px = e ? e->spriteSizes().of(sprite_) : Vec2{100, 100};
    }
    const Vec2 half = px / kPixelsPerUnit * 0.5f;
    return {half * -1.0f, half};
}

bool Image::hitTest(Vec2 world) const { return hitTestable_ && containsWorld(object(), localRect(), world); }

std::optional<Rect> Image::worldBounds() const { return worldBoundsOf(object(), localRect()); }

void Image::dump(JsonOut slot) const {
    nlohmann::json& entry = jsonOf(slot);
    entry["image"] = {{"color", {color_.r, color_.g, color_.b, color_.a}},
                      {"fill", fill_},
                      {"sprite", sprite_.empty() ? nlohmann::json() : nlohmann::json(sprite_.id)},
                      {"enabled", enabled()}};
}

}  // namespace hotel
