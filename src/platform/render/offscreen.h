// Drawing without a window: a software renderer into a memory surface, for screenshots, tests and
// benchmarks. Needs no video driver.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/assets.h"
#include "platform/render/renderer.h"

namespace hotel {

class OffscreenCanvas {
public:
    OffscreenCanvas(PixelSize size, const AssetCatalog& assets, Log& log, PictureSources sources = {});
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
    ~OffscreenCanvas();

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    Renderer& renderer() { return *renderer_; }
    SDL_Surface& surface() { return *surface_; }
    void draw(Engine& engine);
    SDL_Color pixel(int x, int y) const;  // opaque black outside the surface
    bool savePng(const std::filesystem::path& file, std::string& why) const;

private:
    // Declared in the order they are made; the textures of `renderer_` go before the SDL renderer.
    SurfacePtr surface_;
    RendererPtr sdl_;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
};

}  // namespace hotel
