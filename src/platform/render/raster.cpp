#include "platform/render/raster.h"

#include <cmath>

#include <SDL_image.h>

#include "platform/scene_io/picture_file.h"
#include "platform/services/guarded_read.h"

namespace hotel {

SurfacePtr rasterisePicture(const std::filesystem::path& file, const PictureInfo& info, float scale, std::string& why) {
    const FileRead read = readGuarded(file, kMaxArtFileBytes);
    if (!read.ok()) {
        why = "cannot be read: " + read.error;
        return nullptr;
    }
    if (info.kind == PictureKind::Svg) {
        // Counted again: the file may have changed since its size was read.
        if (auto too = svgComplexityProblem(read.bytes); !too.empty()) {
            why = too;
            return nullptr;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    SurfacePtr surface;
    if (info.kind == PictureKind::Svg) {
        // The width alone sets the scale: given both, SDL_image takes the smaller ratio of two roundings.
        const int w = std::max(1, static_cast<int>(std::lround(info.size.x * scale)));
        surface.reset(IMG_LoadSizedSVG_RW(rw, w, 0));
        SDL_RWclose(rw);
    } else {
        surface.reset(IMG_LoadPNG_RW(rw));
        SDL_RWclose(rw);
    }
    if (!surface) why = IMG_GetError();
    return surface;
}

}  // namespace hotel
