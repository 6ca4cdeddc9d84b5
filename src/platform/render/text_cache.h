// Text rendered with SDL2_ttf into white textures (tinted when drawn), cached while unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/sdl_handles.h"
#include "platform/render/text_library.h"
#include "platform/services/log.h"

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
    // The texts of the first frame are kept in `dir` (the window's), so that the next start shows them
    // without opening SDL_ttf and its libraries; every other text is rendered when first drawn.
    void keepFirstFrame(std::filesystem::path dir);
    // The first frame has been drawn: its texts are kept, and no text is looked for on disk any more.
    void firstFrameDrawn() { keptDir_.clear(); }
    std::size_t size() const { return entries_.size(); }
    // Texts rendered with SDL_ttf (not those read back from disk).
    std::uint64_t renders() const { return renders_; }
    // Whether SDL_ttf has been opened.
    bool ttfOpened() const { return ttf_.has_value(); }

private:
    struct Entry {
        TexturePtr texture;
        TextImage image;
        bool used = true;
    };
    // Opens SDL_ttf and reads the font, once; false (and no font) when either fails.
    bool openFont();
    TTF_Font* font(int pixelSize);
    SurfacePtr render(const TextKey& key);
    std::filesystem::path keptFile(const TextKey& key, std::uint64_t& hash) const;

    SDL_Renderer& renderer_;
    Log& log_;
    std::optional<TtfSession> ttf_;
    std::filesystem::path fontFile_;
    std::string fontStamp_;  // the font file's size and time, which a kept text must have been made with
    std::filesystem::path keptDir_;
    std::string fontBytes_;  // read once through the guarded reader; every size's font reads from it
    std::map<int, FontPtr> fonts_;
    std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
    std::uint64_t renders_ = 0;
    bool reported_ = false;
};

}  // namespace hotel
