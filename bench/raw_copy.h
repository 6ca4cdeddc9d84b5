// One recorded copy or fill drawn again through SDL alone, with the tint, blending and filtering our
// renderer gave it: the raw side of the drawing benchmarks.
#pragma once

#include <SDL.h>

#include "platform/render/draw_list.h"

namespace hotel::bench {

inline void copyRaw(SDL_Renderer& sdl, const DrawnCopy& c) {
    if (!c.texture) {
        SDL_SetRenderDrawBlendMode(&sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(&sdl, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(&sdl, &c.dst);
        return;
    }
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    SDL_SetTextureScaleMode(c.texture, c.scale);
    SDL_RenderCopyExF(&sdl, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, nullptr, c.flip);
}

}  // namespace hotel::bench
