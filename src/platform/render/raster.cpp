#include "platform/render/raster.h"

#include <cmath>

#include <SDL_image.h>

#include "platform/scene_io/picture_file.h"
#include "platform/services/guarded_read.h"
#include "platform/services/later_library.h"

namespace hotel {

namespace {

// SDL_image's two readers. On the desktop SDL_image (with the PNG, JPEG, TIFF and WebP libraries it
// pulls in) is opened by the first picture that is not in the pixel cache: a start whose pictures are
// all cached never maps them. The browser build links it in.
struct ImageReaders {
    decltype(IMG_LoadSizedSVG_RW)* svg = nullptr;
    decltype(IMG_LoadPNG_RW)* png = nullptr;
    std::string error;
};

const ImageReaders& imageReaders() {
#ifdef __EMSCRIPTEN__
    static const ImageReaders readers{&IMG_LoadSizedSVG_RW, &IMG_LoadPNG_RW, {}};
#else
    static LaterLibrary library(HOTEL_SDL_IMAGE_LIBRARY);
    static const ImageReaders readers = [] {
        ImageReaders r;
        r.svg = library.find<decltype(IMG_LoadSizedSVG_RW)>("IMG_LoadSizedSVG_RW");
        r.png = library.find<decltype(IMG_LoadPNG_RW)>("IMG_LoadPNG_RW");
        if (!r.svg || !r.png) r.error = library.error();
        return r;
    }();
#endif
    return readers;
}

}  // namespace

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
    const ImageReaders& readers = imageReaders();
    if (!readers.error.empty()) {
        why = readers.error;
        return nullptr;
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
        surface.reset(readers.svg(rw, w, 0));
        SDL_RWclose(rw);
    } else {
        surface.reset(readers.png(rw));
        SDL_RWclose(rw);
    }
    if (!surface) why = SDL_GetError();
    return surface;
}

}  // namespace hotel
