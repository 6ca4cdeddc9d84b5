// Pictures drawn turned or scaled, kept as made: SDL's software renderer turns and scales a picture anew on
// every copy, so a swinging lamp would be turned and a pulsing arrow scaled on every frame. A copy at an
// angle or a size met before is an unscaled upright copy of the picture kept from then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/sdl_handles.h"

namespace hotel {

class TurnedPictures {
public:
    static constexpr std::size_t kBudgetBytes = 6u << 20;

    // Copies `op` (a turned picture: angle not 0) through the cache, making its turned picture first when
    // it is new. The renderer's clip is kept. False when it cannot (no target textures): copy it directly.
    bool copy(SDL_Renderer& renderer, const DrawOp& op);
    // Copies `op` (an upright picture at another size than its source) through the cache: the same pixels
    // as the scaled copy, which SDL makes at whole pixels. False when it cannot be the same (the copy is
    // not wholly inside the clip, which would scale only a rounded part of the source): copy it directly.
    bool copyScaled(SDL_Renderer& renderer, const DrawOp& op);
    // The rectangles on screen that hold every pixel `op` (a turned picture, as for copy()) changes, when its
    // turned picture is made: a band of rows at a time, from its first to its last pixel that is not clear.
    // False when it is not made yet.
    bool footprint(const DrawOp& op, std::vector<SDL_Rect>& out) const;
    // Forgets every turned picture (their pictures may have been let go, their textures reused).
    void clear();
    // Forgets the turned pictures made from `texture`, which has been let go (its address may be reused).
    void forget(const SDL_Texture* texture);
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    // Turned pictures made, and copies served from one made before; the same of scaled ones.
    std::uint64_t made() const { return made_; }
    std::uint64_t reused() const { return reused_; }
    std::uint64_t scaledMade() const { return scaledMade_; }
    std::uint64_t scaledReused() const { return scaledReused_; }

private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, float, float, double, int, int>;
    struct Entry {
        TexturePtr texture;
        int w = 0, h = 0;
        float offsetX = 0, offsetY = 0;  // from the copy's rectangle to the turned picture's corner
        std::vector<SDL_Rect> bands;     // what is not clear, a band of rows at a time, in its own pixels
        std::list<Key>::iterator use;
    };
    Entry* make(SDL_Renderer& renderer, const DrawOp& op);
    Entry* makeScaled(SDL_Renderer& renderer, const DrawOp& op, int w, int h, SDL_ScaleMode scale);
    static Key keyOf(const DrawOp& op);
    Entry* find(const Key& key);
    Entry& keep(const Key& key, TexturePtr texture, int w, int h, float offsetX, float offsetY);

    std::map<Key, Entry> entries_;
    std::list<Key> uses_;  // least recently used first
    std::size_t bytes_ = 0;
    std::uint64_t made_ = 0, reused_ = 0, scaledMade_ = 0, scaledReused_ = 0;
};

}  // namespace hotel
