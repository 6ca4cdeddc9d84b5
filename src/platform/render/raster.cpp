#include "platform/render/raster.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include <SDL_image.h>

namespace hotel {

SurfacePtr rasterisePicture(const std::filesystem::path& file, const PictureInfo& info, float scale, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return nullptr;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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
