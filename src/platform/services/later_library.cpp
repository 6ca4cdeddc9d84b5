/*
 * Opens a shared library through SDL on construction and closes it on destruction, so function
 * pointers obtained from it must not be called after the object is gone.
 */
#include "platform/services/later_library.h"

#include <SDL_loadso.h>

namespace hotel {

LaterLibrary::LaterLibrary(const char* file) : handle_(SDL_LoadObject(file)) {
    if (!handle_) error_ = std::string(file) + " cannot be opened: " + SDL_GetError();
}

LaterLibrary::~LaterLibrary() {
    if (handle_) SDL_UnloadObject(handle_);
}

void* LaterLibrary::address(const char* name) {
    if (!handle_) return nullptr;
    void* found = SDL_LoadFunction(handle_, name);
    // The library stays open after a failed lookup, so ok() remains true.
    if (!found) error_ = std::string(name) + ": " + SDL_GetError();
    return found;
}

}  // namespace hotel
