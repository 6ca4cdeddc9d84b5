#include "platform/render/picture_atlas.h"

#include <algorithm>

#include "platform/render/pixel_file.h"

namespace hotel {

namespace {
constexpr int kBorder = 1;

// Around the picture's own rows (already in place) a border of its edge pixels: scaled copies sample a
// little past the edge, and there they must find the picture's own colour, not a neighbour's.
void growBorder(std::vector<Uint32>& block, int w, int h) {
    const auto bw = static_cast<std::size_t>(w + 2 * kBorder);
    for (int y = kBorder; y < h + kBorder; ++y) {
        Uint32* row = &block[static_cast<std::size_t>(y) * bw];
        row[0] = row[kBorder];
        row[w + kBorder] = row[w];
    }
    std::copy_n(&block[bw], bw, &block[0]);
    std::copy_n(&block[static_cast<std::size_t>(h) * bw], bw, &block[static_cast<std::size_t>(h + kBorder) * bw]);
}
}  // namespace

bool PictureAtlas::open(Page& page) {
    page.texture.reset(SDL_CreateTexture(&renderer_, pageFormat_, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize));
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

std::optional<AtlasSlot> PictureAtlas::reserve(int pw, int ph) {
    if (!fits(pw, ph)) return std::nullopt;
    const int w = pw + 2 * kBorder, h = ph + 2 * kBorder;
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
    ++page.live;
    return AtlasSlot{index, page.generation, {at->x + kBorder, at->y + kBorder, pw, ph}};
}

bool PictureAtlas::fill(const AtlasSlot& slot, const RowSource& rows) {
    if (!holds(slot)) return false;
    const int pw = slot.rect.w, ph = slot.rect.h, w = pw + 2 * kBorder, h = ph + 2 * kBorder;
    // The picture's rows go straight into the bordered block that is copied into the page.
    std::vector<Uint32> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (!rows(&block[static_cast<std::size_t>(w) * kBorder + kBorder], w * 4, ph)) return false;
    growBorder(block, pw, ph);
    if (pageFormat_ != kPixelFileFormat) {
        std::vector<Uint32> converted(block.size());
        if (SDL_ConvertPixels(w, h, kPixelFileFormat, block.data(), w * 4, pageFormat_, converted.data(), w * 4) != 0)
            return false;
        block.swap(converted);
    }
    const SDL_Rect at{slot.rect.x - kBorder, slot.rect.y - kBorder, w, h};
    return SDL_UpdateTexture(pages_[slot.page].texture.get(), &at, block.data(), w * 4) == 0;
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

long long PictureAtlas::roomLeft(int page) const {
    if (!holds(page)) return 0;
    const Page& p = pages_[page];
    long long room = static_cast<long long>(kPageSize - p.top) * kPageSize;
    for (const Shelf& s : p.shelves) room += static_cast<long long>(kPageSize - s.used) * s.height;
    return room;
}

std::size_t PictureAtlas::pagesHeld() const {
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

}  // namespace hotel
