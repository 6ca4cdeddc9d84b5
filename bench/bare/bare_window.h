// The window of the bare programs: the size the game opens its own at (1440 x 720, or the largest 2:1 size
// the display's usable area holds), with the renderer the game draws with where there is no GPU (SDL's
// software renderer, framebuffer acceleration off), one frame drawn and shown. False when it cannot open.
#pragma once

#include <algorithm>

#include <SDL.h>

inline bool openBareWindow(const char* title, SDL_Window*& window, SDL_Renderer*& renderer) {
    SDL_Rect usable{0, 0, 1440, 720};
    SDL_GetDisplayUsableBounds(0, &usable);
    int w = 1440, h = 720;
    if (usable.w < w || usable.h < h) {
        h = std::max(1, std::min(usable.h, usable.w / 2));
        w = h * 2;
    }
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return false;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    SDL_SetRenderDrawColor(renderer, 250, 220, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return true;
}
