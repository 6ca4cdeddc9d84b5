// The turned-picture cache: made by the renderer itself into a target texture, let go least recently used.
#include "platform/render/turned_pictures.h"

#include <cmath>

namespace hotel {

namespace {
// Room around the turned picture for the renderer's own rounding.
constexpr int kPad = 2;
}

void TurnedPictures::clear() {
    entries_.clear();
    uses_.clear();
    bytes_ = 0;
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
    SDL_SetRenderTarget(&renderer, before);
    SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.get(), SDL_ScaleModeNearest);

    const Key key{op.texture, op.hasSrc ? op.src.x : -1, op.src.y, op.src.w, op.src.h, op.dst.w, op.dst.h,
                  op.angle, static_cast<int>(op.flip), static_cast<int>(op.scale)};
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    while (!uses_.empty() && bytes_ + size > kBudgetBytes) {
        auto old = entries_.find(uses_.front());
        bytes_ -= static_cast<std::size_t>(old->second.w) * static_cast<std::size_t>(old->second.h) * 4;
        entries_.erase(old);
        uses_.pop_front();
    }
    Entry& e = entries_[key];
    e.texture = std::move(made);
    e.w = w;
    e.h = h;
    e.offsetX = offsetX;
    e.offsetY = offsetY;
    e.use = uses_.insert(uses_.end(), key);
    bytes_ += size;
    return &e;
}

bool TurnedPictures::copy(SDL_Renderer& renderer, const DrawOp& op) {
    const Key key{op.texture, op.hasSrc ? op.src.x : -1, op.src.y, op.src.w, op.src.h, op.dst.w, op.dst.h,
                  op.angle, static_cast<int>(op.flip), static_cast<int>(op.scale)};
    Entry* e = nullptr;
    if (auto found = entries_.find(key); found != entries_.end()) {
        e = &found->second;
        uses_.splice(uses_.end(), uses_, e->use);
        ++reused_;
    } else {
        // Making it draws into the texture: the clip of the frame comes back afterwards.
        SDL_Rect clip;
        SDL_RenderGetClipRect(&renderer, &clip);
        const bool clipped = SDL_RenderIsClipEnabled(&renderer) == SDL_TRUE;
        e = make(renderer, op);
        SDL_RenderSetClipRect(&renderer, clipped ? &clip : nullptr);
        if (!e) return false;
        ++made_;
    }
    SDL_SetTextureColorMod(e->texture.get(), op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(e->texture.get(), op.color.a);
    const SDL_FRect at{op.dst.x - e->offsetX, op.dst.y - e->offsetY, static_cast<float>(e->w), static_cast<float>(e->h)};
    SDL_RenderCopyF(&renderer, e->texture.get(), nullptr, &at);
    return true;
}

}  // namespace hotel
