/*
 * Works out the game's folders from environment variables, the source tree and the place of the
 * running binary.
 */
#include "app/paths.h"

#include <cstdlib>

#include <SDL.h>

namespace hotel {

std::filesystem::path contentDir() {
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("HOTEL_CONTENT"); env && *env) return env;
    return std::filesystem::path(HOTEL_SOURCE_DIR) / "content";
}

namespace {
std::filesystem::path binaryDir() {
    std::filesystem::path base;
    // SDL hands over the string, so it is freed here; on null the folder stays empty and the paths
    // built on it become relative.
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return base;
}
}  // namespace

std::filesystem::path generatedSoundsDir() { return binaryDir() / "sounds"; }

std::filesystem::path generatedArtDir() { return binaryDir() / "art"; }

std::filesystem::path userArtCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "hotel/art";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::filesystem::path(home) / ".cache/hotel/art";
    return {};
}

}  // namespace hotel
