// Pictures as textures of one SDL renderer, rasterised on first use at the current display scale and
// again when the scale changes; a picture that fails is logged once and then drawn as nothing.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/render/picture_file.h"
#include "platform/render/sdl_handles.h"

namespace hotel {

struct Picture {
    SDL_Texture* texture = nullptr;  // owned by the cache
    Vec2 nativeSize{};               // reference pixels
    int w = 0, h = 0;                // texture pixels
};

class PictureCache {
public:
    PictureCache(SDL_Renderer& renderer, const AssetCatalog& assets, Log& log)
        : renderer_(renderer), assets_(assets), log_(log) {}

    // Null when the picture cannot be had.
    const Picture* get(const SpriteId& sprite);
    // Pictures made at another scale are made again on their next use.
    void setScale(float scale);
    float scale() const { return scale_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        Picture picture;
        float scale = 0;
        bool failed = false;
    };
    void make(const std::string& id, Entry& e);

    SDL_Renderer& renderer_;
    const AssetCatalog& assets_;
    Log& log_;
    float scale_ = 1;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace hotel
