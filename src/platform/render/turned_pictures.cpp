// The turned- and scaled-picture cache: made by the renderer itself into target textures, let go least
// recently used.
#include "platform/render/turned_pictures.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace hotel {

namespace {
// Room around the turned picture for the renderer's own rounding.
constexpr int kPad = 2;

// Rows of a turned picture's footprint taken together: fine enough to leave out the clear corners of a
// turned lamp, few enough to draw as a handful of rectangles.
constexpr int kBandRows = 8;

// The not quite clear part of each band of rows of the picture now drawn into `renderer`'s target.
std::vector<SDL_Rect> bandsOf(SDL_Renderer& renderer, int w, int h) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(&renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return {{0, 0, w, h}};
    std::vector<SDL_Rect> bands;
    for (int y0 = 0; y0 < h; y0 += kBandRows) {
        const int y1 = std::min(h, y0 + kBandRows);
        int left = w, right = -1;
        for (int y = y0; y < y1; ++y) {
            const Uint32* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * w;
            for (int x = 0; x < left; ++x)
                if (row[x] >> 24) left = x;
            for (int x = w - 1; x > right; --x)
                if (row[x] >> 24) right = x;
        }
        if (right >= left) bands.push_back({left, y0, right - left + 1, y1 - y0});
    }
    return bands;
}

// Making a picture draws into a texture: the clip of the frame comes back afterwards.
class ClipKept {
public:
    explicit ClipKept(SDL_Renderer& renderer) : renderer_(renderer) {
        SDL_RenderGetClipRect(&renderer_, &clip_);
        clipped_ = SDL_RenderIsClipEnabled(&renderer_) == SDL_TRUE;
    }
    ClipKept(const ClipKept&) = delete;
    ClipKept& operator=(const ClipKept&) = delete;
    ~ClipKept() { SDL_RenderSetClipRect(&renderer_, clipped_ ? &clip_ : nullptr); }

private:
    SDL_Renderer& renderer_;
    SDL_Rect clip_{};
    bool clipped_ = false;
};

std::size_t bytesOf(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

// The turned picture's size: its rectangle turned, and room around it.
std::pair<int, int> turnedSize(const DrawOp& op) {
    const double rad = op.angle * M_PI / 180.0;
    const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    return {static_cast<int>(std::ceil(op.dst.w * c + op.dst.h * s)) + 2 * kPad,
            static_cast<int>(std::ceil(op.dst.w * s + op.dst.h * c)) + 2 * kPad};
}
}  // namespace

TurnedPictures::Key TurnedPictures::keyOf(const DrawOp& op) {
    return {op.texture, op.hasSrc ? op.src.x : -1, op.src.y, op.src.w, op.src.h, op.dst.w, op.dst.h,
            op.angle, static_cast<int>(op.flip), static_cast<int>(op.scale)};
}

TurnedPictures::Picture TurnedPictures::pictureOf(const Key& key) {
    return {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key)};
}

void TurnedPictures::clear() {
    entries_.clear();
    uses_.clear();
    swings_.clear();
    metScaled_.clear();
    metScaledEarlier_.clear();
    scaledAt_.clear();
    bytes_ = 0;
}

TurnedPictures::Entry* TurnedPictures::find(const Key& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    uses_.splice(uses_.end(), uses_, found->second.use);
    return &found->second;
}

bool TurnedPictures::metScaledBefore(const Key& key) {
    if (metScaled_.erase(key) > 0 || metScaledEarlier_.erase(key) > 0) return true;
    if (metScaled_.size() >= kMetKeys) metScaledEarlier_ = std::exchange(metScaled_, {});
    metScaled_.insert(key);
    return false;
}

std::size_t TurnedPictures::swingBytes() const {
    std::size_t bytes = 0;
    for (const auto& [picture, swing] : swings_)
        for (const auto& [key, size] : swing.cameBack) bytes += size;
    return bytes;
}

std::size_t TurnedPictures::scaledBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, e] : entries_)
        if (std::get<7>(key) == 0) bytes += bytesOf(e.made.w, e.made.h);
    return bytes;
}

bool TurnedPictures::keepTurned(const Key& key, std::size_t copyBytes) {
    const Picture picture = pictureOf(key);
    auto [at, fresh] = swings_.try_emplace(picture);
    Swing& swing = at->second;
    if (fresh) swing.drawnAt = swing.newAt = wholeFrames_;
    // Met in frames running (a slow swing near its end) is not coming back.
    const bool met = swing.met.count(key) > 0;
    const bool cameBack = met && key != swing.last;
    swing.last = key;
    if (!met) {
        if (swing.met.size() >= kMetKeys) swing.met.clear();
        swing.met.insert(key);
        swing.newAt = wholeFrames_;
    }
    if (!cameBack) return false;
    swing.cameBack[key] = copyBytes;
    // Until the swings are known they may be bigger than they look (a ride setting off, its rider with it).
    for (const auto& [p, s] : swings_)
        if (wholeFrames_ - s.newAt < kSettledFrames) return false;
    // The scaled pictures kept share the budget.
    if (swingBytes() + scaledBytes() <= kBudgetBytes) return true;
    eraseTurned(nullptr);
    return false;
}

void TurnedPictures::eraseTurned(const Picture* only) {
    auto it = only ? entries_.lower_bound(Key{std::get<0>(*only), std::get<1>(*only), std::get<2>(*only),
                                              std::get<3>(*only), std::get<4>(*only), -FLT_MAX, -FLT_MAX,
                                              -DBL_MAX, INT_MIN, INT_MIN})
                   : entries_.begin();
    while (it != entries_.end() && (!only || pictureOf(it->first) == *only)) {
        if (std::get<7>(it->first) == 0) {
            ++it;
            continue;
        }
        erase(it++);
        freed_ = true;
    }
}

void TurnedPictures::erase(std::map<Key, Entry>::iterator entry) {
    bytes_ -= bytesOf(entry->second.made.w, entry->second.made.h);
    uses_.erase(entry->second.use);
    entries_.erase(entry);
}

TurnedPictures::Entry& TurnedPictures::keep(const Key& key, Made made) {
    const std::size_t size = bytesOf(made.w, made.h);
    while (!uses_.empty() && bytes_ + size > kBudgetBytes) erase(entries_.find(uses_.front()));
    Entry& e = entries_[key];
    e.made = std::move(made);
    e.use = uses_.insert(uses_.end(), key);
    bytes_ += size;
    return e;
}

void TurnedPictures::forget(const SDL_Texture* texture) {
    // Keys sort by texture first: its pictures are one run of each.
    const Key first{const_cast<SDL_Texture*>(texture), INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                    -FLT_MAX, -FLT_MAX, -DBL_MAX, INT_MIN, INT_MIN};
    auto it = entries_.lower_bound(first);
    while (it != entries_.end() && std::get<0>(it->first) == texture) erase(it++);
    std::erase_if(swings_, [&](const auto& s) { return std::get<0>(s.first) == texture; });
    std::erase_if(scaledAt_, [&](const auto& s) { return std::get<0>(s.first) == texture; });
    for (std::set<Key>* met : {&metScaled_, &metScaledEarlier_}) {
        auto m = met->lower_bound(first);
        while (m != met->end() && std::get<0>(*m) == texture) m = met->erase(m);
    }
}

void TurnedPictures::keepOnlyDrawnIn(const DrawList& frame) {
    ++wholeFrames_;
    for (const DrawOp& op : frame.ops()) {
        if (op.turned) {
            if (auto s = swings_.find(pictureOf(keyOf(op))); s != swings_.end()) s->second.drawnAt = wholeFrames_;
        } else if (op.scaledPicture) {
            scaledAt_[pictureOf(keyOf(op))] = wholeFrames_;
        }
    }
    for (auto s = swings_.begin(); s != swings_.end();) {
        if (wholeFrames_ - s->second.drawnAt < kUnseenFrames) {
            ++s;
            continue;
        }
        eraseTurned(&s->first);
        s = swings_.erase(s);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto scaled = scaledAt_.find(pictureOf(it->first));
        if (std::get<7>(it->first) == 0 && (scaled == scaledAt_.end() || wholeFrames_ - scaled->second >= kUnseenFrames))
            erase(it++);
        else
            ++it;
    }
    std::erase_if(scaledAt_, [&](const auto& s) { return wholeFrames_ - s.second >= kUnseenFrames; });
}

bool TurnedPictures::footprint(const DrawOp& op, std::vector<SDL_Rect>& out) const {
    const auto found = entries_.find(keyOf(op));
    if (found == entries_.end()) return false;
    const Made& m = found->second.made;
    // Copied upright at its own size on whole pixels (copy()), so its pixels land exactly there; a pixel
    // more all round for the renderer's own rounding.
    const int x = static_cast<int>(std::floor(op.dst.x - m.offsetX)), y = static_cast<int>(std::floor(op.dst.y - m.offsetY));
    out.clear();
    for (const SDL_Rect& b : m.bands) out.push_back({x + b.x - 1, y + b.y - 1, b.w + 2, b.h + 2});
    return true;
}

std::optional<TurnedPictures::Made> TurnedPictures::make(SDL_Renderer& renderer, const DrawOp& op, bool bands) {
    Made m;
    std::tie(m.w, m.h) = turnedSize(op);
    m.texture.reset(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m.w, m.h));
    if (!m.texture) return std::nullopt;
    const ClipKept kept(renderer);
    SDL_Texture* before = SDL_GetRenderTarget(&renderer);
    if (SDL_SetRenderTarget(&renderer, m.texture.get()) != 0) return std::nullopt;
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 0);
    SDL_RenderClear(&renderer);
    // The picture's own pixels, turned about the middle of its rectangle, which sits in the middle here.
    m.offsetX = std::floor((static_cast<float>(m.w) - op.dst.w) / 2);
    m.offsetY = std::floor((static_cast<float>(m.h) - op.dst.h) / 2);
    const SDL_FRect dst{m.offsetX, m.offsetY, op.dst.w, op.dst.h};
    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(op.texture, 255);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_NONE);
    if (op.setsScale) SDL_SetTextureScaleMode(op.texture, op.scale);
    SDL_RenderCopyExF(&renderer, op.texture, op.hasSrc ? &op.src : nullptr, &dst, op.angle, nullptr, op.flip);
    if (bands) m.bands = bandsOf(renderer, m.w, m.h);
    SDL_SetRenderTarget(&renderer, before);
    SDL_SetTextureBlendMode(m.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m.texture.get(), SDL_ScaleModeNearest);
    return m;
}

bool TurnedPictures::copy(SDL_Renderer& renderer, const DrawOp& op) {
    const Key key = keyOf(op);
    // A turned picture that is not kept is made all the same, for that copy alone: a kept one gives the
    // same pixels.
    std::optional<Made> once;
    const Made* m = nullptr;
    if (Entry* e = find(key)) {
        ++reused_;
        m = &e->made;
        if (auto s = swings_.find(pictureOf(key)); s != swings_.end()) s->second.last = key;
    } else {
        const auto [w, h] = turnedSize(op);
        const bool keepIt = keepTurned(key, bytesOf(w, h));
        once = make(renderer, op, keepIt);
        if (!once) return false;
        ++made_;
        if (keepIt) {
            m = &keep(key, std::move(*once)).made;
            ++kept_;
        } else {
            m = &*once;
        }
    }
    SDL_SetTextureColorMod(m->texture.get(), op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(m->texture.get(), op.color.a);
    const SDL_FRect at{op.dst.x - m->offsetX, op.dst.y - m->offsetY, static_cast<float>(m->w), static_cast<float>(m->h)};
    SDL_RenderCopyF(&renderer, m->texture.get(), nullptr, &at);
    return true;
}

// The source scaled to the copy's whole pixels into a texture of its own format, as SDL scales it on the
// way to the screen (it scales to a surface of that size first whenever it blends or tints).
std::optional<TurnedPictures::Made> TurnedPictures::makeScaled(SDL_Renderer& renderer, const DrawOp& op, int w,
                                                               int h, SDL_ScaleMode scale) {
    Uint32 format = 0;
    if (SDL_QueryTexture(op.texture, &format, nullptr, nullptr, nullptr) != 0) return std::nullopt;
    Made m;
    m.w = w;
    m.h = h;
    m.texture.reset(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!m.texture) return std::nullopt;
    const ClipKept kept(renderer);
    SDL_Texture* before = SDL_GetRenderTarget(&renderer);
    if (SDL_SetRenderTarget(&renderer, m.texture.get()) != 0) return std::nullopt;
    const SDL_FRect whole{0, 0, static_cast<float>(w), static_cast<float>(h)};
    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(op.texture, 255);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(op.texture, scale);
    SDL_RenderCopyF(&renderer, op.texture, op.hasSrc ? &op.src : nullptr, &whole);
    SDL_SetRenderTarget(&renderer, before);
    return m;
}

bool TurnedPictures::copyScaled(SDL_Renderer& renderer, const DrawOp& op) {
    // SDL copies to whole pixels, cutting the fractions off.
    const SDL_Rect at{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), static_cast<int>(op.dst.w),
                      static_cast<int>(op.dst.h)};
    if (at.w <= 0 || at.h <= 0 || op.flip != SDL_FLIP_NONE) return false;
    SDL_Rect clip;
    SDL_RenderGetClipRect(&renderer, &clip);
    SDL_Rect inside;
    if (SDL_RenderIsClipEnabled(&renderer) != SDL_TRUE || !SDL_IntersectRect(&at, &clip, &inside) ||
        !SDL_RectEquals(&inside, &at))
        return false;
    // A shared page keeps the filter it has.
    SDL_ScaleMode scale = op.scale;
    if (!op.setsScale && SDL_GetTextureScaleMode(op.texture, &scale) != 0) return false;
    const Key key{op.texture, op.hasSrc ? op.src.x : -1, op.src.y, op.src.w, op.src.h, static_cast<float>(at.w),
                  static_cast<float>(at.h), 0.0, static_cast<int>(op.flip), static_cast<int>(scale)};
    Entry* e = find(key);
    if (e) {
        ++scaledReused_;
    } else {
        // Scaled directly, a size met once gives the same pixels without making anything.
        if (!metScaledBefore(key)) return false;
        std::optional<Made> made = makeScaled(renderer, op, at.w, at.h, scale);
        if (!made) return false;
        e = &keep(key, std::move(*made));
        ++scaledMade_;
    }
    SDL_SetTextureColorMod(e->made.texture.get(), op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(e->made.texture.get(), op.color.a);
    SDL_SetTextureBlendMode(e->made.texture.get(), op.blend);
    SDL_RenderCopy(&renderer, e->made.texture.get(), nullptr, &at);
    return true;
}

}  // namespace hotel
