// The raw side of the cold start: a bare SDL program that opens a window like the game's (the game's
// 1440 x 720, or the largest 2:1 size the display's usable area holds, as the game sizes its own), with
// the renderer the game draws with where there is no GPU (SDL's software renderer, framebuffer
// acceleration off), draws one frame, says so on stdout, and ends.
#include <algorithm>
#include <cstdio>

#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect usable{0, 0, 1440, 720};
    SDL_GetDisplayUsableBounds(0, &usable);
    int w = 1440, h = 720;
    if (usable.w < w || usable.h < h) {
        h = std::max(1, std::min(usable.h, usable.w / 2));
        w = h * 2;
    }
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 250, 220, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::puts("first frame");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
