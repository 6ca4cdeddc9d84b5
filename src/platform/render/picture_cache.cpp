#include "platform/render/picture_cache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/render/pixel_file.h"
#include "platform/render/raster.h"

namespace hotel {

bool isOpaque(SDL_Surface& pixels) {
    const SDL_PixelFormat& f = *pixels.format;
    if (f.Amask == 0) return true;
    if (f.BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(&pixels) && SDL_LockSurface(&pixels) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < pixels.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch);
        for (int x = 0; x < pixels.w; ++x)
            if ((row[x] & f.Amask) != f.Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(&pixels)) SDL_UnlockSurface(&pixels);
    return opaque;
}

PictureCache::PictureCache(SDL_Renderer& renderer, const AssetCatalog& assets, Log& log, PictureSources sources)
    : renderer_(renderer), assets_(assets), log_(log), sources_(std::move(sources)), atlas_(renderer) {}

PictureCache::~PictureCache() {
    // Workers first: their jobs hold nothing of the cache, but their results are not wanted any more.
    workers_.reset();
}

const Picture* PictureCache::get(const SpriteId& sprite) {
    if (sprite.empty()) return nullptr;
    Entry& e = entries_[sprite.id];
    if (e.failed) return nullptr;
    e.drawnIn = frame_;
    if (!e.held() || e.scale != scale_) make(sprite.id, e);
    return e.failed ? nullptr : &e.picture;
}

RasterWorkers& PictureCache::workers() {
    if (!workers_) workers_ = std::make_unique<RasterWorkers>(std::max(1u, std::thread::hardware_concurrency() / 2));
    return *workers_;
}

const Picture* PictureCache::sized(const SpriteId& sprite, PixelSize pixels) {
    constexpr int kSteadyFrames = 3;   // asked at one size this many drawn frames running
    constexpr int kLargest = 4096;
    if (sprite.empty() || pixels.w <= 0 || pixels.h <= 0 || pixels.w > kLargest || pixels.h > kLargest) return nullptr;
    auto base = entries_.find(sprite.id);
    if (base == entries_.end() || base->second.failed || !base->second.svg) return nullptr;
    Entry& b = base->second;
    // The usual case, found without building its key: the size made last time.
    if (b.made && b.madeSize == pixels && b.made->held()) {
        b.made->drawnIn = frame_;
        return &b.made->picture;
    }
    if (std::abs(pixels.w - b.picture.w) <= 1 && std::abs(pixels.h - b.picture.h) <= 1) return nullptr;
    // The width sets the scale; the height must follow within a pixel, or the picture would be squeezed.
    const Vec2 native = b.svg->size;
    if (native.x <= 0 || std::abs(native.y * static_cast<float>(pixels.w) / native.x - static_cast<float>(pixels.h)) > 1)
        return nullptr;
    if (b.askedIn != frame_) {
        const bool same = b.asked.w == pixels.w && b.asked.h == pixels.h && b.askedIn + 1 == frame_;
        b.askedFrames = same ? b.askedFrames + 1 : 1;
        b.asked = pixels;
        b.askedIn = frame_;
    } else if (b.asked.w != pixels.w || b.asked.h != pixels.h) {
        b.askedFrames = 0;  // drawn at two sizes in one frame: scaled it stays
    }
    if (b.askedFrames < kSteadyFrames) return nullptr;
    const std::string key = sprite.id + '@' + std::to_string(pixels.w) + 'x' + std::to_string(pixels.h);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.held()) {
        it->second.drawnIn = frame_;
        b.made = &it->second;  // map nodes stay put, and entries are never erased
        b.madeSize = pixels;
        return &it->second.picture;
    }
    Entry& e = entries_[key];
    b.made = &e;
    b.madeSize = pixels;
    if (e.job.valid() || e.failed) return nullptr;
    e.scale = scale_;
    e.picture.nativeSize = b.picture.nativeSize;
    e.drawnIn = frame_;
    jobsOut_ = true;
    e.job = workers().submit([file = b.file, info = *b.svg, scale = static_cast<float>(pixels.w) / native.x]() {
        std::string ignored;
        return rasterisePicture(file, info, scale, ignored);
    });
    return nullptr;
}

void PictureCache::setScale(float scale) { scale_ = scale > 0 ? scale : 1; }

std::size_t PictureCache::pending() const {
    if (!jobsOut_) return 0;
    std::size_t n = 0;
    for (auto& [_, e] : entries_) n += e.job.valid() ? 1 : 0;
    return n;
}

std::filesystem::path PictureCache::scaledFile(std::uint64_t hash) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%ld.pix", static_cast<unsigned long long>(hash), std::lround(scale_ * 1000));
    return sources_.userCache / name;
}

bool PictureCache::install(Entry& e, SurfacePtr pixels, Vec2 nativeSize, std::string& why) {
    const bool opaque = isOpaque(*pixels);
    if (atlasOn_ && PictureAtlas::fits(pixels->w, pixels->h)) {
        if (auto slot = atlas_.add(*pixels)) {
            letGo(e);
            e.slot = slot;
            e.picture = {atlas_.texture(slot->page), nativeSize, pixels->w, pixels->h, opaque, slot->rect, true};
            return true;
        }
        // No page could be had: a texture of its own it is.
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(&renderer_, pixels.get()));
    if (!texture) {
        why = SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    letGo(e);
    e.texture = std::move(texture);
    e.picture = {e.texture.get(), nativeSize, pixels->w, pixels->h, opaque, {0, 0, pixels->w, pixels->h}, false};
    return true;
}

void PictureCache::letGo(Entry& e) {
    if (e.slot) atlas_.release(*e.slot);
    e.slot.reset();
    e.texture.reset();
    e.picture = {nullptr, e.picture.nativeSize, 0, 0, false, {}, false};
}

void PictureCache::make(const std::string& id, Entry& e) {
    const auto file = assets_.spriteFile(id);
    std::string why = "is not in the art folder";
    std::optional<PictureInfo> info;
    if (!file.empty()) info = readPictureInfo(file, why);
    e.job = {};
    if (info && info->kind == PictureKind::Svg) {
        e.file = file;
        e.svg = info;
    }
    SurfacePtr pixels;
    if (info && info->kind == PictureKind::Svg && !sources_.buildCache.empty()) {
        const std::uint64_t hash = contentHash(file);
        SurfacePtr base = readPixelFile(sources_.buildCache / (id + ".pix"), hash);
        if (base && scale_ == 1) {
            pixels = std::move(base);
        } else {
            if (!sources_.userCache.empty()) pixels = readPixelFile(scaledFile(hash), hash);
            if (!pixels && base) {
                // Shown scaled at once; the picture at this scale follows from a worker.
                workers();
                const auto keep = sources_.userCache.empty() ? std::filesystem::path() : scaledFile(hash);
                jobsOut_ = true;
                e.job = workers_->submit([file, info = *info, scale = scale_, keep, hash]() -> SurfacePtr {
                    std::string ignored;
                    SurfacePtr made = rasterisePicture(file, info, scale, ignored);
                    if (made && !keep.empty()) writePixelFile(keep, *made, hash, ignored);
                    return made;
                });
                pixels = std::move(base);
            }
        }
    }
    if (!pixels && info) pixels = rasterisePicture(file, *info, scale_, why);
    if (!pixels || !install(e, std::move(pixels), info->size, why)) {
        e.job = {};
        // A picture that was drawn before keeps its old texture rather than vanishing on a resize.
        if (e.held()) {
            e.scale = scale_;
            return;
        }
        log_.error("picture '" + id + "' " + why);
        e.failed = true;
        return;
    }
    e.scale = scale_;
}

namespace {
std::size_t bytesOf(const Picture& p) { return static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 4; }
}  // namespace

std::size_t PictureCache::textureBytes() const {
    std::size_t bytes = atlas_.pagesHeld() * atlas_.pageBytes();
    for (auto& [_, e] : entries_)
        if (e.texture) bytes += bytesOf(e.picture);
    return bytes;
}

bool PictureCache::holdsTexture(const std::string& id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && it->second.held();
}

std::size_t PictureCache::evict(std::size_t budgetBytes) {
    std::size_t held = textureBytes();
    if (held <= budgetBytes) return 0;
    // What can go: a picture with a texture of its own, or a whole atlas page, last drawn when its most
    // recently drawn picture was.
    struct Old {
        std::uint64_t drawnIn = 0;
        Entry* entry = nullptr;
        int page = -1;
    };
    std::vector<Old> old;
    std::unordered_map<int, std::size_t> pageAt;
    for (auto& [_, e] : entries_) {
        if (e.texture && e.drawnIn != frame_) old.push_back({e.drawnIn, &e, -1});
        if (!e.slot) continue;
        auto [it, added] = pageAt.try_emplace(e.slot->page, old.size());
        if (added) old.push_back({e.drawnIn, nullptr, e.slot->page});
        else old[it->second].drawnIn = std::max(old[it->second].drawnIn, e.drawnIn);
    }
    std::erase_if(old, [&](const Old& o) { return o.drawnIn == frame_; });
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.drawnIn < b.drawnIn; });
    auto forget = [&](Entry& e) {
        letGo(e);
        e.job = {};
        e.scale = 0;
    };
    std::size_t let = 0;
    for (const Old& o : old) {
        if (held <= budgetBytes) break;
        if (o.entry) {
            held -= bytesOf(o.entry->picture);
            forget(*o.entry);
            ++let;
            continue;
        }
        for (auto& [_, e] : entries_)
            if (e.slot && e.slot->page == o.page) {
                e.slot.reset();  // the page goes as a whole, below
                forget(e);
                ++let;
            }
        atlas_.dropPage(o.page);
        held -= atlas_.pageBytes();
    }
    return let;
}

std::size_t PictureCache::collect(bool wait) {
    std::size_t installed = 0;
    if (!jobsOut_) return 0;
    jobsOut_ = false;  // set again by a job still out, or one that installing starts
    bool left = false;
    for (auto& [id, e] : entries_) {
        if (!e.job.valid()) continue;
        if (!wait && e.job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            left = true;
            continue;
        }
        SurfacePtr made;
        try {
            made = e.job.get();
        } catch (const std::exception&) {
        }
        std::string why;
        // A failed background picture keeps showing the scaled one; the next scale change tries again. One
        // made at a drawn size is not tried again.
        if (made && e.scale == scale_ && install(e, std::move(made), e.picture.nativeSize, why)) ++installed;
        else if (!e.held()) e.failed = true;
    }
    jobsOut_ = jobsOut_ || left;
    return installed;
}

}  // namespace hotel
