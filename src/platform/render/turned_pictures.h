// Pictures drawn turned or scaled, kept as made: SDL's software renderer turns and scales a picture anew on
// every copy, so a swinging lamp would be turned and a pulsing arrow scaled on every frame. A copy at an
// angle or a size met before is an unscaled upright copy of the picture kept from then. Only what comes
// round again is kept: an angle or a size met once lately (a guest tumbling past) is made for that copy,
// and so is every angle while the swings drawn lately do not fit in the budget together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/sdl_handles.h"

namespace hotel {

class TurnedPictures {
public:
    static constexpr std::size_t kBudgetBytes = 6u << 20;

    // Copies `op` (a turned picture: angle not 0) through the cache, making its turned picture first when
    // it is new, and keeping it when it was met lately. The renderer's clip is kept. False when it cannot
    // (no target textures): copy it directly.
    bool copy(SDL_Renderer& renderer, const DrawOp& op);
    // Copies `op` (an upright picture at another size than its source) through the cache: the same pixels
    // as the scaled copy, which SDL makes at whole pixels. False when it cannot be the same (the copy is
    // not wholly inside the clip, which would scale only a rounded part of the source) and for a size met
    // for the first time lately: copy it directly.
    bool copyScaled(SDL_Renderer& renderer, const DrawOp& op);
    // The rectangles on screen that hold every pixel `op` (a turned picture, as for copy()) changes, when its
    // turned picture is kept: a band of rows at a time, from its first to its last pixel that is not clear.
    // False when it is not kept.
    bool footprint(const DrawOp& op, std::vector<SDL_Rect>& out) const;
    // Forgets every turned picture (their pictures may have been let go, their textures reused).
    void clear();
    // Forgets the turned pictures made from `texture`, which has been let go (its address may be reused).
    void forget(const SDL_Texture* texture);
    // True once after turned pictures were let go (not pushed out by the budget): their memory can go
    // back to the system.
    bool takeFreed() { return std::exchange(freed_, false); }
    // Told of each frame whose list holds everything it shows: forgets the turned pictures of pictures
    // that the last few such frames did not draw turned, and the scaled ones of those they did not draw
    // scaled (a place left behind, a guest come to rest upright, the grid closed).
    void keepOnlyDrawnIn(const DrawList& frame);
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    // Turned pictures made, those of them kept, and copies served from one kept; the same of scaled ones.
    std::uint64_t made() const { return made_; }
    std::uint64_t kept() const { return kept_; }
    std::uint64_t reused() const { return reused_; }
    std::uint64_t scaledMade() const { return scaledMade_; }
    std::uint64_t scaledReused() const { return scaledReused_; }

private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, float, float, double, int, int>;
    using Picture = std::tuple<SDL_Texture*, int, int, int, int>;  // a texture and the part of it drawn
    struct Made {
        TexturePtr texture;
        int w = 0, h = 0;
        float offsetX = 0, offsetY = 0;  // from the copy's rectangle to the turned picture's corner
        std::vector<SDL_Rect> bands;     // what is not clear, a band of rows at a time, in its own pixels
    };
    struct Entry {
        Made made;
        std::list<Key>::iterator use;
    };
    // What a picture drawn turned lately has met: its angles, those it came back to after another one (a
    // swing's), and the last one.
    struct Swing {
        std::set<Key> met;
        std::map<Key, std::size_t> cameBack;  // with the size of each one's turned copy
        Key last{};
        std::uint64_t newAt = 0;  // the whole frame told of when it last met an angle new to it
        std::uint64_t drawnAt = 0;  // the last whole frame that drew it turned
    };
    static Key keyOf(const DrawOp& op);
    static Picture pictureOf(const Key& key);
    // `bands`: its footprint too, for one that is kept.
    std::optional<Made> make(SDL_Renderer& renderer, const DrawOp& op, bool bands);
    std::optional<Made> makeScaled(SDL_Renderer& renderer, const DrawOp& op, int w, int h, SDL_ScaleMode scale);
    Entry* find(const Key& key);
    Entry& keep(const Key& key, Made made);
    void erase(std::map<Key, Entry>::iterator entry);
    // Notes a turned copy made for `key`; true when it is to be kept: its picture came back to the angle
    // after another one, has met no new angle for a while (its swing is known), and the swings of every
    // picture drawn turned lately fit in the budget together.
    // When they do not (the pool's ride and its rider), none is kept: they would push one another out
    // before they came round again.
    bool keepTurned(const Key& key, std::size_t copyBytes);
    std::size_t swingBytes() const;
    std::size_t scaledBytes() const;
    void eraseTurned(const Picture* only);  // every turned copy, or those of one picture
    // True when a scaled size was met lately (and is then kept); else it is noted as met.
    bool metScaledBefore(const Key& key);

    std::map<Key, Entry> entries_;
    std::list<Key> uses_;  // least recently used first
    std::size_t bytes_ = 0;
    std::map<Picture, Swing> swings_;
    // Whole frames told of without a new angle, after which a picture's swing counts as known; every
    // swing drawn lately must be known before any is kept.
    static constexpr std::uint64_t kSettledFrames = 2;
    // A picture tumbling through angles forgets them past this many.
    static constexpr std::size_t kMetKeys = 512;
    // Scaled sizes met once lately: the newer ones, and the ones before them.
    std::set<Key> metScaled_, metScaledEarlier_;
    // The whole frames told of, and the last of them that drew each picture scaled; a picture not drawn
    // turned (or scaled) in this many of them is forgotten, so a lamp passing upright keeps its swing.
    static constexpr std::uint64_t kUnseenFrames = 3;
    std::uint64_t wholeFrames_ = 0;
    std::map<Picture, std::uint64_t> scaledAt_;
    bool freed_ = false;
    std::uint64_t made_ = 0, kept_ = 0, reused_ = 0, scaledMade_ = 0, scaledReused_ = 0;
};

}  // namespace hotel
