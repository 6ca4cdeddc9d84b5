// Pictures as textures of one SDL renderer at the current display scale. SVG comes from the build's pixel
// cache at scale 1; another scale comes from the user's cache, else is rasterised on worker threads while
// the scale-1 picture is shown scaled. Without a cache a picture is rasterised when first drawn. A picture
// that fails is logged once and then drawn as nothing.
#pragma once

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/assets.h"
#include "platform/services/log.h"
#include "platform/render/letterbox.h"
#include "platform/render/picture_atlas.h"
#include "platform/render/pixel_file.h"
#include "platform/scene_io/picture_file.h"
#include "platform/render/raster_workers.h"
#include "platform/render/sdl_handles.h"

namespace hotel {

struct Picture {
    SDL_Texture* texture = nullptr;  // owned by the cache
    Vec2 nativeSize{};               // reference pixels
    int w = 0, h = 0;                // texture pixels
    bool opaque = false;             // every pixel fully covers: drawn without blending where it can be
    SDL_Rect src{};                  // where its pixels are in the texture
    bool shared = false;             // the texture is an atlas page that other pictures are drawn from too
};

// The formats pictures are kept in on a renderer: an opaque picture in its target's own format, so that
// copying it is a plain copy of rows, and the others in that layout with alpha, which SDL blends without
// converting. A target SDL cannot give textures of its own layout gets 0xAARRGGBB for both.
struct PictureFormats {
    Uint32 opaque = SDL_PIXELFORMAT_ARGB8888;
    Uint32 translucent = SDL_PIXELFORMAT_ARGB8888;
};
// `target`: the format of the window (or surface) the renderer draws into; 0 when unknown.
PictureFormats pictureFormatsFor(SDL_Renderer& renderer, Uint32 target);

struct PictureSources {
    std::filesystem::path buildCache;  // <id>.pix made by the build at scale 1; empty: none
    std::filesystem::path userCache;   // pictures made at other scales, kept between runs; empty: none
};

class PictureCache {
public:
    PictureCache(SDL_Renderer& renderer, const AssetCatalog& assets, Log& log, PictureSources sources = {});
    ~PictureCache();

    // Null when the picture cannot be had.
    const Picture* get(const SpriteId& sprite);
    // The SVG picture rasterised at exactly `pixels`, once it has been asked for at that size in a few
    // frames running (a picture that keeps changing size is only scaled) and a worker has made it; null
    // until then, and for pictures that are not SVG or cannot keep their aspect at that size. `counting`
    // is set while the frames running are still being counted: it must be asked again next frame.
    const Picture* sized(const SpriteId& sprite, PixelSize pixels, bool* counting = nullptr);
    // Pictures made at another scale are made again on their next use.
    void setScale(float scale);
    float scale() const { return scale_; }
    std::size_t size() const { return entries_.size(); }
    // Takes in the pictures the workers have finished; with `wait`, waits for all of them first.
    // Returns how many now show at the new scale.
    std::size_t collect(bool wait = false);
    std::size_t pending() const;

    // Marks the start of a drawn frame; the pictures got during it count as drawn in it.
    void beginFrame() { ++frame_; }
    // Lets go of the textures of pictures not drawn this frame, least recently drawn first, until those
    // kept fit in `budgetBytes`; they come back from the pixel cache when next drawn. An atlas page goes as
    // a whole, once none of its pictures was drawn this frame. Returns how many pictures went.
    std::size_t evict(std::size_t budgetBytes);
    // From here to the end of the frame, a picture about to be made first lets go of pictures not drawn
    // this frame, least recently drawn first, so that what is held stays within `budgetBytes` (0: never).
    // A place shown in place of another then never holds both. Only for a frame whose operations all come
    // from pictures got in it: a copied operation would keep the texture of a picture let go.
    void makeRoomWithin(std::size_t budgetBytes) { roomBudget_ = budgetBytes; }
    // Whether pictures were let go to make room since last asked: a texture made after may reuse the
    // address of one the frame before drew, so that frame's operations may not be compared with this one's.
    bool takeMadeRoom() { return std::exchange(madeRoom_, false); }
    // Bytes of pixels held as textures (atlas pages whole), the most held at once so far, and whether a
    // picture has its pixels now.
    std::size_t textureBytes() const;
    std::size_t peakTextureBytes() const { return peakBytes_; }
    // The textures let go since last asked (atlas pages included): copies made from them must go too.
    std::vector<const SDL_Texture*> takeLetGo() { return std::exchange(letGo_, {}); }
    // Whether pictures drawn this frame were let go to be packed together, since last asked.
    bool takeRepacked() { return std::exchange(repacked_, false); }
    bool holdsTexture(const std::string& id) const;
    const PictureFormats& formats() const { return formats_; }
    // Small pictures share atlas pages unless this is off (each then has a texture of its own).
    void useAtlas(bool on) { atlasOn_ = on; }
    std::size_t atlasPages() const { return atlas_.pagesHeld(); }

private:
    struct Entry {
        TexturePtr texture;
        Picture picture;
        float scale = 0;
        bool failed = false;
        std::uint64_t drawnIn = 0;    // the frame that last got it
        std::future<SurfacePtr> job;  // the picture at `scale`, while a worker makes it
        // SVG source, for pictures made at a drawn size.
        std::filesystem::path file;
        std::optional<PictureInfo> svg;
        PixelSize asked{};            // the size last asked of `sized`, and in how many frames running
        int askedFrames = 0;
        std::uint64_t askedIn = 0;
        Entry* made = nullptr;        // the last picture made at a drawn size, and that size
        PixelSize madeSize{};
        std::optional<AtlasSlot> slot;  // its pixels in an atlas page, instead of a texture of its own
        bool drawnSize = false;         // made at a drawn size by a worker, which takes frames to make again
        bool held() const { return texture || slot; }
    };
    void make(const std::string& id, Entry& e);
    RasterWorkers& workers();
    bool install(Entry& e, SurfacePtr pixels, Vec2 nativeSize, std::string& why);
    bool uploadFile(Entry& e, PixelFileReader& file, Vec2 nativeSize);
    void madeAtScale(Entry& e) { e.scale = scale_; }
    // Rows in kPixelFileFormat straight into the entry's atlas slot or texture.
    bool upload(Entry& e, int w, int h, bool opaque, const PictureAtlas::RowSource& rows, Vec2 nativeSize,
                std::string& why);
    std::size_t compactPages(std::size_t& held, std::size_t budgetBytes);
    // Lets go of pictures not drawn this frame, least recently drawn first, until `held` fits the budget.
    std::size_t letGoOldest(std::size_t& held, std::size_t budgetBytes, bool spareDrawnSizes = false);
    // Room for `bytes` more within the frame's budget, before a picture is made.
    void makeRoom(std::size_t bytes);
    void notePeak() { peakBytes_ = std::max(peakBytes_, textureBytes()); }
    // Gives back the entry's pixels; it is made again when next drawn.
    void letGo(Entry& e);
    std::filesystem::path scaledFile(std::uint64_t hash) const;

    SDL_Renderer& renderer_;
    const AssetCatalog& assets_;
    Log& log_;
    PictureSources sources_;
    float scale_ = 1;
    std::uint64_t frame_ = 0;
    PictureFormats formats_;
    std::size_t peakBytes_ = 0;
    std::vector<const SDL_Texture*> letGo_;
    bool repacked_ = false;
    std::size_t roomBudget_ = 0;
    bool madeRoom_ = false;
    PictureAtlas atlas_;
    bool atlasOn_ = true;
    std::unordered_map<std::string, Entry> entries_;
    std::pair<const std::string, Entry>* lastGot_ = nullptr;  // entries stay put and are never erased
    std::unique_ptr<RasterWorkers> workers_;  // made on the first background job
    bool jobsOut_ = false;  // some entry may have a job: collect and pending look (the loop asks every turn)
};

}  // namespace hotel
