// The turned- and scaled-picture cache: made by the renderer itself into target textures, let go least
// recently used.
#include "platform/render/turned_pictures.h"

#include <cfloat>
#include <climits>
#include <algorithm>
#include <cmath>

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
}  // namespace

void TurnedPictures::clear() {
    entries_.clear();
    uses_.clear();
    bytes_ = 0;
}

TurnedPictures::Entry* TurnedPictures::find(const Key& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    uses_.splice(uses_.end(), uses_, found->second.use);
    return &found->second;
}

TurnedPictures::Entry& TurnedPictures::keep(const Key& key, TexturePtr texture, int w, int h, float offsetX,
                                            float offsetY) {
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    while (!uses_.empty() && bytes_ + size > kBudgetBytes) {
        auto old = entries_.find(uses_.front());
        bytes_ -= static_cast<std::size_t>(old->second.w) * static_cast<std::size_t>(old->second.h) * 4;
        entries_.erase(old);
        uses_.pop_front();
    }
    Entry& e = entries_[key];
    e.texture = std::move(texture);
    e.w = w;
    e.h = h;
    e.offsetX = offsetX;
    e.offsetY = offsetY;
    e.use = uses_.insert(uses_.end(), key);
    bytes_ += size;
    return e;
}

void TurnedPictures::forget(const SDL_Texture* texture) {
    // Keys sort by texture first: its pictures are one run of the map.
    auto it = entries_.lower_bound(Key{const_cast<SDL_Texture*>(texture), INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                                       -FLT_MAX, -FLT_MAX, -DBL_MAX, INT_MIN, INT_MIN});
    while (it != entries_.end() && std::get<0>(it->first) == texture) {
        bytes_ -= static_cast<std::size_t>(it->second.w) * static_cast<std::size_t>(it->second.h) * 4;
        uses_.erase(it->second.use);
        it = entries_.erase(it);
    }
}

TurnedPictures::Entry* TurnedPictures::make(SDL_Renderer& renderer, const DrawOp& op) {
    const double rad = op.angle * M_PI / 180.0;
    const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    const int w = static_cast<int>(std::ceil(op.dst.w * c + op.dst.h * s)) + 2 * kPad;
    const int h = static_cast<int>(std::ceil(op.dst.w * s + op.dst.h * c)) + 2 * kPad;
    TexturePtr made(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!made) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(&renderer);
    if (SDL_SetRenderTarget(&renderer, made.get()) != 0) return nullptr;
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 0);
    SDL_RenderClear(&renderer);
    // The picture's own pixels, turned about the middle of its rectangle, which sits in the middle here.
    const float offsetX = std::floor((static_cast<float>(w) - op.dst.w) / 2);
    const float offsetY = std::floor((static_cast<float>(h) - op.dst.h) / 2);
    const SDL_FRect dst{offsetX, offsetY, op.dst.w, op.dst.h};
    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(op.texture, 255);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_NONE);
    if (op.setsScale) SDL_SetTextureScaleMode(op.texture, op.scale);
    SDL_RenderCopyExF(&renderer, op.texture, op.hasSrc ? &op.src : nullptr, &dst, op.angle, nullptr, op.flip);
    std::vector<SDL_Rect> bands = bandsOf(renderer, w, h);
    SDL_SetRenderTarget(&renderer, before);
    SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.get(), SDL_ScaleModeNearest);

    Entry& e = keep(keyOf(op), std::move(made), w, h, offsetX, offsetY);
    e.bands = std::move(bands);
    return &e;
}

TurnedPictures::Key TurnedPictures::keyOf(const DrawOp& op) {
    return {op.texture, op.hasSrc ? op.src.x : -1, op.src.y, op.src.w, op.src.h, op.dst.w, op.dst.h,
            op.angle, static_cast<int>(op.flip), static_cast<int>(op.scale)};
}

bool TurnedPictures::footprint(const DrawOp& op, std::vector<SDL_Rect>& out) const {
    const auto found = entries_.find(keyOf(op));
    if (found == entries_.end()) return false;
    const Entry& e = found->second;
    // Copied upright at its own size on whole pixels (copy()), so its pixels land exactly there; a pixel
    // more all round for the renderer's own rounding.
    const int x = static_cast<int>(std::floor(op.dst.x - e.offsetX)), y = static_cast<int>(std::floor(op.dst.y - e.offsetY));
    out.clear();
    for (const SDL_Rect& b : e.bands) out.push_back({x + b.x - 1, y + b.y - 1, b.w + 2, b.h + 2});
    return true;
}

bool TurnedPictures::copy(SDL_Renderer& renderer, const DrawOp& op) {
    const Key key = keyOf(op);
    Entry* e = find(key);
    if (e) {
        ++reused_;
    } else {
        const ClipKept kept(renderer);
        if (!(e = make(renderer, op))) return false;
        ++made_;
    }
    SDL_SetTextureColorMod(e->texture.get(), op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(e->texture.get(), op.color.a);
    const SDL_FRect at{op.dst.x - e->offsetX, op.dst.y - e->offsetY, static_cast<float>(e->w), static_cast<float>(e->h)};
    SDL_RenderCopyF(&renderer, e->texture.get(), nullptr, &at);
    return true;
}

// The source scaled to the copy's whole pixels into a texture of its own format, as SDL scales it on the
// way to the screen (it scales to a surface of that size first whenever it blends or tints).
TurnedPictures::Entry* TurnedPictures::makeScaled(SDL_Renderer& renderer, const DrawOp& op, int w, int h,
                                                  SDL_ScaleMode scale) {
    Uint32 format = 0;
    if (SDL_QueryTexture(op.texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    TexturePtr made(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!made) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(&renderer);
    if (SDL_SetRenderTarget(&renderer, made.get()) != 0) return nullptr;
    const SDL_FRect whole{0, 0, static_cast<float>(w), static_cast<float>(h)};
    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(op.texture, 255);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(op.texture, scale);
    SDL_RenderCopyF(&renderer, op.texture, op.hasSrc ? &op.src : nullptr, &whole);
    SDL_SetRenderTarget(&renderer, before);
    const Key key{op.texture, op.hasSrc ? op.src.x : -1, op.src.y, op.src.w, op.src.h, static_cast<float>(w),
                  static_cast<float>(h), 0.0, static_cast<int>(op.flip), static_cast<int>(scale)};
    return &keep(key, std::move(made), w, h, 0, 0);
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
        const ClipKept kept(renderer);
        if (!(e = makeScaled(renderer, op, at.w, at.h, scale))) return false;
        ++scaledMade_;
    }
    SDL_SetTextureColorMod(e->texture.get(), op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(e->texture.get(), op.color.a);
    SDL_SetTextureBlendMode(e->texture.get(), op.blend);
    SDL_RenderCopy(&renderer, e->texture.get(), nullptr, &at);
    return true;
}

}  // namespace hotel
