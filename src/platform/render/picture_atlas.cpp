#include "platform/render/picture_atlas.h"

#include <algorithm>

namespace hotel {

namespace {
constexpr int kBorder = 1;
// The format a texture made from the pixel cache gets, so that copies blend exactly as before.
constexpr Uint32 kPageFormat = SDL_PIXELFORMAT_RGBA32;

// The picture with a border of its own edge pixels around it: scaled copies sample a little past the
// edge, and there they must find the picture's own colour, not a neighbour's.
std::vector<Uint32> bordered(const SDL_Surface& pixels) {
    const int w = pixels.w, h = pixels.h, bw = w + 2 * kBorder;
    std::vector<Uint32> out(static_cast<std::size_t>(bw) * static_cast<std::size_t>(h + 2 * kBorder));
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) + std::clamp(y, 0, h - 1) * pixels.pitch);
    };
    for (int y = -kBorder; y < h + kBorder; ++y) {
        const Uint32* src = row(y);
        Uint32* dst = &out[static_cast<std::size_t>(y + kBorder) * static_cast<std::size_t>(bw)];
        for (int x = -kBorder; x < w + kBorder; ++x) dst[x + kBorder] = src[std::clamp(x, 0, w - 1)];
    }
    return out;
}
}  // namespace

bool PictureAtlas::open(Page& page) {
    page.texture.reset(SDL_CreateTexture(&renderer_, kPageFormat, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize));
    if (!page.texture) return false;
    // Copies set their own blending; the filter stays linear, which at a picture's own size on whole pixels
    // samples exactly its pixels, so one page can serve scaled and unscaled copies in the same frame.
    SDL_SetTextureBlendMode(page.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.texture.get(), SDL_ScaleModeLinear);
    // A new page starts see-through, so that nothing undefined shows between its pictures. A band at a
    // time: a whole page of zeros would be 4 MB more at the moment memory peaks, on entering a place.
    constexpr int kBand = 64;
    const std::vector<Uint32> clear(static_cast<std::size_t>(kPageSize) * kBand, 0);
    for (int y = 0; y < kPageSize; y += kBand) {
        const SDL_Rect band{0, y, kPageSize, kBand};
        SDL_UpdateTexture(page.texture.get(), &band, clear.data(), kPageSize * 4);
    }
    page.shelves.clear();
    page.top = 0;
    page.live = 0;
    page.generation = ++generations_;
    return true;
}

std::optional<SDL_Rect> PictureAtlas::place(Page& page, int w, int h) {
    // The lowest shelf the picture fits on, so that short pictures do not waste tall shelves.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves)
        if (s.height >= h && kPageSize - s.used >= w && (!best || s.height < best->height)) best = &s;
    if (best && best->height <= h + h / 2) {
        const SDL_Rect r{best->used, best->y, w, h};
        best->used += w;
        return r;
    }
    if (kPageSize - page.top >= h) {
        page.shelves.push_back({page.top, h, w});
        page.top += h;
        return SDL_Rect{0, page.shelves.back().y, w, h};
    }
    if (best) {
        const SDL_Rect r{best->used, best->y, w, h};
        best->used += w;
        return r;
    }
    return std::nullopt;
}

std::optional<AtlasSlot> PictureAtlas::add(SDL_Surface& pixels) {
    if (!fits(pixels.w, pixels.h)) return std::nullopt;
    const SurfacePtr same(SDL_ConvertSurfaceFormat(&pixels, kPageFormat, 0));
    if (!same) return std::nullopt;
    const int w = same->w + 2 * kBorder, h = same->h + 2 * kBorder;
    std::optional<SDL_Rect> at;
    int index = 0;
    for (; index < static_cast<int>(pages_.size()) && !at; ++index)
        if (pages_[index].texture) at = place(pages_[index], w, h);
    if (at) {
        --index;
    } else {
        // A page let go earlier is used again before the list grows.
        index = 0;
        while (index < static_cast<int>(pages_.size()) && pages_[index].texture) ++index;
        if (index == static_cast<int>(pages_.size())) pages_.emplace_back();
        if (!open(pages_[index])) return std::nullopt;
        at = place(pages_[index], w, h);
        if (!at) return std::nullopt;
    }
    Page& page = pages_[index];
    if (SDL_MUSTLOCK(same.get())) SDL_LockSurface(same.get());
    const std::vector<Uint32> block = bordered(*same);
    if (SDL_MUSTLOCK(same.get())) SDL_UnlockSurface(same.get());
    if (SDL_UpdateTexture(page.texture.get(), &*at, block.data(), w * 4) != 0) return std::nullopt;
    ++page.live;
    return AtlasSlot{index, page.generation, {at->x + kBorder, at->y + kBorder, same->w, same->h}};
}

void PictureAtlas::release(const AtlasSlot& slot) {
    if (!holds(slot)) return;  // its page was dropped already
    Page& page = pages_[slot.page];
    if (--page.live <= 0) dropPage(slot.page);
}

void PictureAtlas::dropPage(int page) {
    if (!holds(page)) return;
    pages_[page] = Page{};
}

SDL_Texture* PictureAtlas::texture(int page) const { return holds(page) ? pages_[page].texture.get() : nullptr; }

std::size_t PictureAtlas::pagesHeld() const {
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

}  // namespace hotel
