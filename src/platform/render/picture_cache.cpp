#include "platform/render/picture_cache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/assets.h"
#include "platform/render/pixel_file.h"
#include "platform/render/raster.h"
#include "platform/services/log.h"

namespace hotel {

namespace {
bool sameLayout(Uint32 a, Uint32 b) {
    if (SDL_BYTESPERPIXEL(a) != 4 || SDL_BYTESPERPIXEL(b) != 4) return false;
    int bpp = 0;
    Uint32 ra = 0, ga = 0, ba = 0, aa = 0, rb = 0, gb = 0, bb = 0, ab = 0;
    return SDL_PixelFormatEnumToMasks(a, &bpp, &ra, &ga, &ba, &aa) == SDL_TRUE &&
           SDL_PixelFormatEnumToMasks(b, &bpp, &rb, &gb, &bb, &ab) == SDL_TRUE && ra == rb && ga == gb && ba == bb;
}

// Pixels in kPixelFileFormat go into a texture of `format` as they are: the same colour layout, and
// where the texture has alpha, in the same place.
bool takesFileWords(Uint32 format) {
    return format == kPixelFileFormat || (sameLayout(format, kPixelFileFormat) && !SDL_ISPIXELFORMAT_ALPHA(format));
}

bool rendererTakes(SDL_Renderer& renderer, Uint32 format) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(&renderer, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

// Bytes of texture pixels sent to the renderer at a time, so that no picture is held whole twice.
constexpr std::size_t kBandBytes = 256 * 1024;
}  // namespace

PictureFormats pictureFormatsFor(SDL_Renderer& renderer, Uint32 target) {
    PictureFormats f;
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_BYTESPERPIXEL(target) != 4 || SDL_ISPIXELFORMAT_PACKED(target) == 0 ||
        SDL_PixelFormatEnumToMasks(target, &bpp, &r, &g, &b, &a) != SDL_TRUE)
        return f;
    const Uint32 withAlpha = a != 0 ? target : SDL_MasksToPixelFormatEnum(32, r, g, b, ~(r | g | b));
    if (withAlpha == SDL_PIXELFORMAT_UNKNOWN || !rendererTakes(renderer, withAlpha)) return f;
    f.translucent = withAlpha;
    f.opaque = rendererTakes(renderer, target) ? target : withAlpha;
    return f;
}

PictureCache::PictureCache(SDL_Renderer& renderer, const AssetCatalog& assets, Log& log, PictureSources sources)
    : renderer_(renderer), assets_(assets), log_(log), sources_(std::move(sources)),
      formats_(pictureFormatsFor(renderer, SDL_RenderGetWindow(&renderer) ? SDL_GetWindowPixelFormat(SDL_RenderGetWindow(&renderer))
                                                                          : kPixelFileFormat)),
      atlas_(renderer, formats_.translucent) {}

PictureCache::~PictureCache() {
    // Workers first: their jobs hold nothing of the cache, but their results are not wanted any more.
    workers_.reset();
}

const Picture* PictureCache::get(const SpriteId& sprite) {
    if (sprite.empty()) return nullptr;
    auto& found = *entries_.try_emplace(sprite.id).first;
    lastGot_ = &found;
    Entry& e = found.second;
    if (e.failed) return nullptr;
    e.drawnIn = frame_;
    if (!e.held() || e.scale != scale_) make(sprite.id, e);
    return e.failed ? nullptr : &e.picture;
}

RasterWorkers& PictureCache::workers() {
    if (!workers_) workers_ = std::make_unique<RasterWorkers>(std::max(1u, std::thread::hardware_concurrency() / 2));
    return *workers_;
}

const Picture* PictureCache::sized(const SpriteId& sprite, PixelSize pixels, bool* counting) {
    constexpr int kSteadyFrames = 3;   // asked at one size this many drawn frames running
    constexpr int kLargest = 4096;
    if (sprite.empty() || pixels.w <= 0 || pixels.h <= 0 || pixels.w > kLargest || pixels.h > kLargest) return nullptr;
    // Asked right after get() for the same picture, as the renderer does: no second lookup.
    auto* base = lastGot_ && lastGot_->first == sprite.id ? lastGot_ : nullptr;
    if (!base) {
        auto it = entries_.find(sprite.id);
        if (it == entries_.end()) return nullptr;
        base = &*it;
    }
    if (base->second.failed || !base->second.svg) return nullptr;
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
    if (b.askedFrames < kSteadyFrames) {
        if (counting) *counting = true;
        return nullptr;
    }
    const std::string key = sprite.id + '@' + std::to_string(pixels.w) + 'x' + std::to_string(pixels.h);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.held()) {
        it->second.drawnIn = frame_;
        b.made = &it->second;  // map nodes stay put, and entries are never erased
        b.madeSize = pixels;
        return &it->second.picture;
    }
    Entry& e = entries_[key];
    e.drawnSize = true;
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
    if (pixels->format->format != kPixelFileFormat) {
        pixels.reset(SDL_ConvertSurfaceFormat(pixels.get(), kPixelFileFormat, 0));
        if (!pixels) {
            why = SDL_GetError();
            return false;
        }
    }
    SDL_Surface& s = *pixels;
    int y = 0;
    const auto rows = [&](void* into, int pitch, int n) {
        for (int i = 0; i < n; ++i, ++y)
            std::memcpy(static_cast<char*>(into) + static_cast<std::ptrdiff_t>(i) * pitch,
                        static_cast<const char*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch,
                        static_cast<std::size_t>(s.w) * 4);
        return true;
    };
    return upload(e, s.w, s.h, isOpaque(s), rows, nativeSize, why);
}

bool PictureCache::upload(Entry& e, int w, int h, bool opaque, const PictureAtlas::RowSource& rows, Vec2 nativeSize,
                          std::string& why) {
    why = "cannot be read from the pixel cache";
    // A small picture may take a new page. Room for one is made even where a page has room, so that the
    // pages of a place left behind go before the new place's pictures are spread over them, which would
    // keep them all.
    const bool paged = atlasOn_ && PictureAtlas::fits(w, h);
    makeRoom(paged ? atlas_.pageBytes() : static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (paged) {
        if (auto slot = atlas_.reserve(w, h)) {
            if (!atlas_.fill(*slot, rows)) {
                atlas_.release(*slot);
                return false;
            }
            letGo(e);
            e.slot = slot;
            e.picture = {atlas_.texture(slot->page), nativeSize, w, h, opaque, slot->rect, true};
            notePeak();
            return true;
        }
        // No page could be had: a texture of its own it is.
    }
    const Uint32 format = opaque ? formats_.opaque : formats_.translucent;
    TexturePtr texture(SDL_CreateTexture(&renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!texture) {
        why = SDL_GetError();
        return false;
    }
    // A band of rows at a time, converted on the way only where the target's layout is not the file's.
    const bool asIs = takesFileWords(format);
    const int bandRows = std::clamp(static_cast<int>(kBandBytes / (static_cast<std::size_t>(w) * 4)), 1, h);
    std::vector<Uint32> band(static_cast<std::size_t>(w) * static_cast<std::size_t>(bandRows)), converted;
    if (!asIs) converted.resize(band.size());
    for (int y = 0; y < h; y += bandRows) {
        const int n = std::min(bandRows, h - y);
        if (!rows(band.data(), w * 4, n)) return false;
        const Uint32* words = band.data();
        if (!asIs) {
            if (SDL_ConvertPixels(w, n, kPixelFileFormat, band.data(), w * 4, format, converted.data(), w * 4) != 0) {
                why = SDL_GetError();
                return false;
            }
            words = converted.data();
        }
        const SDL_Rect part{0, y, w, n};
        if (SDL_UpdateTexture(texture.get(), &part, words, w * 4) != 0) {
            why = SDL_GetError();
            return false;
        }
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    letGo(e);
    e.texture = std::move(texture);
    e.picture = {e.texture.get(), nativeSize, w, h, opaque, {0, 0, w, h}, false};
    notePeak();
    return true;
}


void PictureCache::letGo(Entry& e) {
    if (e.texture) letGo_.push_back(e.texture.get());
    if (e.slot) {
        // A page emptied by this goes with it.
        const int page = e.slot->page;
        SDL_Texture* texture = atlas_.texture(page);
        atlas_.release(*e.slot);
        if (texture && !atlas_.holds(page)) letGo_.push_back(texture);
    }
    e.slot.reset();
    e.texture.reset();
    e.picture = {nullptr, e.picture.nativeSize, 0, 0, false, {}, false};
}

bool PictureCache::uploadFile(Entry& e, PixelFileReader& file, Vec2 nativeSize) {
    std::string ignored;
    const auto rows = [&file](void* into, int pitch, int n) { return file.readRows(into, pitch, n); };
    return file.ok() && upload(e, file.width(), file.height(), file.opaque(), rows, nativeSize, ignored);
}

void PictureCache::make(const std::string& id, Entry& e) {
    const auto file = assets_.spriteFile(id);
    std::string why = "is not in the art folder";
    std::optional<PictureInfo> info;
    std::uint64_t hash = 0;
    if (!file.empty()) {
        // Read once, for its header and for the hash that its cached pixels must carry.
        const FileRead read = readGuarded(file, kMaxArtFileBytes);
        if (!read.ok()) {
            why = "cannot be read: " + read.error;
        } else {
            info = pictureInfoOf(file, read.bytes, why);
            hash = bytesHash(read.bytes);
        }
    }
    e.job = {};
    if (info && info->kind == PictureKind::Svg) {
        e.file = file;
        e.svg = info;
    }
    if (info && info->kind == PictureKind::Svg && !sources_.buildCache.empty()) {
        const auto base = sources_.buildCache / (id + ".pix");
        if (scale_ == 1) {
            PixelFileReader cached(base, hash);
            if (uploadFile(e, cached, info->size)) return madeAtScale(e);
        } else {
            if (!sources_.userCache.empty()) {
                PixelFileReader scaled(scaledFile(hash), hash);
                if (uploadFile(e, scaled, info->size)) return madeAtScale(e);
            }
            PixelFileReader cached(base, hash);
            if (uploadFile(e, cached, info->size)) {
                // Shown scaled at once; the picture at this scale follows from a worker.
                workers();
                const auto keep = sources_.userCache.empty() ? std::filesystem::path() : scaledFile(hash);
                jobsOut_ = true;
                e.job = workers_->submit([file, info = *info, scale = scale_, keep, hash]() -> SurfacePtr {
                    std::string ignored;
                    SurfacePtr made = rasterisePicture(file, info, scale, ignored);
                    if (made && made->format->format != kPixelFileFormat)
                        made.reset(SDL_ConvertSurfaceFormat(made.get(), kPixelFileFormat, 0));
                    if (made && !keep.empty()) writePixelFile(keep, *made, hash, ignored);
                    return made;
                });
                return madeAtScale(e);
            }
        }
    }
    SurfacePtr pixels = info ? rasterisePicture(file, *info, scale_, why) : nullptr;
    if (!pixels || !install(e, std::move(pixels), info->size, why)) {
        e.job = {};
        // A picture that was drawn before keeps its old texture rather than vanishing on a resize.
        if (e.held()) return madeAtScale(e);
        log_.error("picture '" + id + "' " + why);
        e.failed = true;
        return;
    }
    madeAtScale(e);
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
    std::size_t let = letGoOldest(held, budgetBytes);
    if (held > budgetBytes) let += compactPages(held, budgetBytes);
    return let;
}

void PictureCache::makeRoom(std::size_t bytes) {
    if (roomBudget_ == 0) return;
    std::size_t held = textureBytes();
    if (held + bytes <= roomBudget_) return;
    // Pictures made at a drawn size stay: made again, they would show scaled for a few frames.
    if (letGoOldest(held, roomBudget_ > bytes ? roomBudget_ - bytes : 0, true) > 0) madeRoom_ = true;
}

std::size_t PictureCache::letGoOldest(std::size_t& held, std::size_t budgetBytes, bool spareDrawnSizes) {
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
        const bool spared = spareDrawnSizes && e.drawnSize;
        if (e.texture && e.drawnIn != frame_ && !spared) old.push_back({e.drawnIn, &e, -1});
        if (!e.slot) continue;
        auto [it, added] = pageAt.try_emplace(e.slot->page, old.size());
        // A page goes whole, so a picture spared on it keeps it, as one drawn this frame does.
        const std::uint64_t drawn = spared ? frame_ : e.drawnIn;
        if (added) old.push_back({drawn, nullptr, e.slot->page});
        else old[it->second].drawnIn = std::max(old[it->second].drawnIn, drawn);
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
        letGo_.push_back(atlas_.texture(o.page));
        atlas_.dropPage(o.page);
        held -= atlas_.pageBytes();
    }
    return let;
}

std::size_t PictureCache::compactPages(std::size_t& held, std::size_t budgetBytes) {
    // Pages kept for a few pictures on screen each, and many of places left behind: when the pictures on
    // screen would fill at most half of one page fewer, every page goes, and those pictures come back,
    // packed together, when next drawn. Packed, they do not meet this again.
    const std::size_t pages = atlas_.pagesHeld();
    if (held <= budgetBytes || pages < 2) return 0;
    double drawn = 0;
    for (auto& [_, e] : entries_)
        if (e.slot && e.drawnIn == frame_) drawn += static_cast<double>(e.picture.w + 2) * (e.picture.h + 2);
    constexpr double kPageArea = static_cast<double>(PictureAtlas::kPageSize) * PictureAtlas::kPageSize;
    if (2 * drawn > kPageArea * static_cast<double>(pages - 1)) return 0;
    std::size_t let = 0;
    for (auto& [_, e] : entries_)
        if (e.slot) {
            if (atlas_.holds(*e.slot)) {
                letGo_.push_back(atlas_.texture(e.slot->page));
                atlas_.dropPage(e.slot->page);
            }
            e.slot.reset();
            letGo(e);
            e.job = {};
            e.scale = 0;
            ++let;
        }
    held -= pages * atlas_.pageBytes();
    repacked_ = true;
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
