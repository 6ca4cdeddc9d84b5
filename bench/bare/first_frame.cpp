// The raw side of the cold start: a bare SDL program that opens a window like the game's (the game's
// 1440 x 720, or the largest 2:1 size the display's usable area holds, as the game sizes its own), with
// the renderer the game draws with where there is no GPU (SDL's software renderer, framebuffer
// acceleration off), draws one frame, says so on stdout, and ends.
#include <cstdio>

#include <SDL.h>

#include "bare_window.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!openBareWindow("first frame", window, renderer)) return 1;
    std::puts("first frame");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
