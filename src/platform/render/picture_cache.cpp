#include "platform/render/picture_cache.h"

#include "platform/render/raster.h"

namespace hotel {

const Picture* PictureCache::get(const SpriteId& sprite) {
    if (sprite.empty()) return nullptr;
    Entry& e = entries_[sprite.id];
    if (e.failed) return nullptr;
    if (!e.texture || e.scale != scale_) make(sprite.id, e);
    return e.failed ? nullptr : &e.picture;
}

void PictureCache::setScale(float scale) { scale_ = scale > 0 ? scale : 1; }

void PictureCache::make(const std::string& id, Entry& e) {
    const auto file = assets_.spriteFile(id);
    std::string why = "is not in the art folder";
    std::optional<PictureInfo> info;
    if (!file.empty()) info = readPictureInfo(file, why);
    SurfacePtr pixels = info ? rasterisePicture(file, *info, scale_, why) : nullptr;
    TexturePtr texture;
    if (pixels) {
        texture.reset(SDL_CreateTextureFromSurface(&renderer_, pixels.get()));
        if (!texture) why = SDL_GetError();
    }
    if (!texture) {
        // A picture that was drawn before keeps its old texture rather than vanishing on a resize.
        if (e.texture) {
            e.scale = scale_;
            return;
        }
        log_.error("picture '" + id + "' " + why);
        e.failed = true;
        return;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    e.texture = std::move(texture);
    e.picture = {e.texture.get(), info->size, pixels->w, pixels->h};
    e.scale = scale_;
}

}  // namespace hotel
