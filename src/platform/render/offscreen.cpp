/*
 * Draws engine frames into a 32-bit memory surface and reads them back as single pixels or a PNG.
 * The constructor builds the surface, the SDL renderer and the Renderer in turn, each resting on
 * the one before. If a step fails, error() holds SDL's message and ok() is false; draw only when
 * ok() is true.
 */
#include "platform/render/offscreen.h"

#include <cstring>

#include <stb_image_write.h>

#include "platform/core/assets.h"
#include "platform/services/log.h"
#include "platform/services/whole_file.h"

namespace hotel {

OffscreenCanvas::OffscreenCanvas(PixelSize size, const AssetCatalog& assets, Log& log, PictureSources sources) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdl_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = std::make_unique<Renderer>(*sdl_, assets, log, std::move(sources));
}

OffscreenCanvas::~OffscreenCanvas() = default;

void OffscreenCanvas::draw(Engine& engine) {
    renderer_->draw(engine);
    // Carries out the batched commands, so pixel and savePng see the finished frame.
    SDL_RenderPresent(sdl_.get());
}

SDL_Color OffscreenCanvas::pixel(int x, int y) const {
    SDL_Color c{0, 0, 0, 255};
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
    // Rows lie pitch bytes apart, which may be more than four times the width.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenCanvas::savePng(const std::filesystem::path& file, std::string& why) const {
    // Encoded in memory and written whole, so a full disk is an error rather than a cut picture.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        why = SDL_GetError();
        return false;
    }
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The encoder wants bytes in the order R, G, B, A, which RGBA32 gives on either byte order.
    if (!stbi_write_png_to_func(append, &png, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch)) {
        why = "cannot encode the picture";
        return false;
    }
    why = writeOutputFile(file, png);
    return why.empty();
}

}  // namespace hotel
