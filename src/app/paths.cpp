#include "app/paths.h"

#include <cstdlib>

#include <SDL.h>

namespace hotel {

std::filesystem::path contentDir() {
    if (const char* env = std::getenv("HOTEL_CONTENT"); env && *env) return env;
    return std::filesystem::path(HOTEL_SOURCE_DIR) / "content";
}

std::filesystem::path generatedSoundsDir() {
    std::filesystem::path base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return base / "sounds";
}

}  // namespace hotel
