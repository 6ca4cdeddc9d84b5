// Text rendered with SDL2_ttf into white textures (tinted when drawn), cached while unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/log.h"
#include "platform/render/sdl_handles.h"

namespace hotel {

// The game's font, else the fallback; empty when neither is installed.
std::filesystem::path findGameFont();

struct TextKey {
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;  // pixels; 0: break at newlines only
    int align = 0;      // TTF_WRAPPED_ALIGN_*
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const {
        return std::hash<std::string>()(k.text) ^ (std::hash<int>()(k.pixelSize) << 1) ^
               (std::hash<int>()(k.wrapWidth) << 2) ^ (std::hash<int>()(k.align) << 3);
    }
};

struct TextImage {
    SDL_Texture* texture = nullptr;  // owned by the cache
    int w = 0, h = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer& renderer, Log& log);

    bool hasFont() const { return !fontFile_.empty(); }
    // Null for empty text or when no font could be opened.
    const TextImage* get(const TextKey& key);
    // Drops the texts not asked for since the previous call.
    void sweep();
    std::size_t size() const { return entries_.size(); }
    std::uint64_t renders() const { return renders_; }

private:
    TTF_Font* font(int pixelSize);
    struct Entry {
        TexturePtr texture;
        TextImage image;
        bool used = true;
    };

    SDL_Renderer& renderer_;
    Log& log_;
    TtfLibrary ttf_;
    std::filesystem::path fontFile_;
    std::string fontBytes_;  // read once through the guarded reader; every size's font reads from it
    std::map<int, FontPtr> fonts_;
    std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
    std::uint64_t renders_ = 0;
    bool reported_ = false;
};

}  // namespace hotel
