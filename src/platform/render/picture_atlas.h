// Small pictures packed side by side into shared textures (pages), so that a place full of small copies,
// such as the grid's slot frames and characters, binds a few textures a frame instead of one per picture.
// A page goes as a whole: when its last picture is let go, or when the cache lets go of the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/render/sdl_handles.h"

namespace hotel {

struct AtlasSlot {
    int page = -1;
    std::uint32_t generation = 0;  // which page was at that number when the slot was made
    SDL_Rect rect{};  // the picture's own pixels in the page, inside a one-pixel border of its own edge
};

class PictureAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Pictures bigger than this on either side keep a texture of their own.
    static constexpr int kLargest = 320;

    // Fills rows of a picture in kPixelFileFormat: `rows` rows at `into`, `pitch` bytes apart.
    using RowSource = std::function<bool(void* into, int pitch, int rows)>;

    // Pages are kept in `pageFormat` (the format pictures with alpha take on the renderer's target).
    PictureAtlas(SDL_Renderer& renderer, Uint32 pageFormat) : renderer_(renderer), pageFormat_(pageFormat) {}

    static bool fits(int w, int h) { return w > 0 && h > 0 && w <= kLargest && h <= kLargest; }
    // Room for a w x h picture in a page, a new one if need be; none when it does not fit or no page could
    // be made. The slot counts as held from here: release it if filling it fails.
    std::optional<AtlasSlot> reserve(int w, int h);
    // Reads the picture's rows into its slot, inside their border; false when the rows or the page failed.
    bool fill(const AtlasSlot& slot, const RowSource& rows);
    // The slot's pixels are not wanted any more; an emptied page is let go at once.
    void release(const AtlasSlot& slot);
    // Lets go of a page and every slot in it, whoever holds them.
    void dropPage(int page);

    SDL_Texture* texture(int page) const;
    std::size_t pageBytes() const { return static_cast<std::size_t>(kPageSize) * kPageSize * 4; }
    std::size_t pagesHeld() const;
    // Pixels of a page held that no picture has taken yet (a rough measure: shelves leave gaps).
    long long roomLeft(int page) const;
    bool holds(int page) const { return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page].texture; }
    bool holds(const AtlasSlot& slot) const { return holds(slot.page) && pages_[slot.page].generation == slot.generation; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        TexturePtr texture;
        std::vector<Shelf> shelves;
        int top = 0;   // where the next shelf starts
        int live = 0;  // slots handed out and not released
        std::uint32_t generation = 0;
    };
    std::optional<SDL_Rect> place(Page& page, int w, int h);
    bool open(Page& page);

    SDL_Renderer& renderer_;
    Uint32 pageFormat_;
    std::vector<Page> pages_;  // a dropped page keeps its place empty, so page numbers stay
    std::uint32_t generations_ = 0;
};

}  // namespace hotel
