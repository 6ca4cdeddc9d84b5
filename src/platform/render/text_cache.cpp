#include "platform/render/text_cache.h"
#include "platform/services/log.h"

#include <algorithm>
#include <climits>

#include "platform/services/guarded_read.h"

namespace hotel {

std::filesystem::path findGameFont() {
    static const char* const kCandidates[] = {
        "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    std::error_code ec;
    for (const char* f : kCandidates)
        if (std::filesystem::is_regular_file(f, ec)) return f;
    return {};
}

TextCache::TextCache(SDL_Renderer& renderer, Log& log) : renderer_(renderer), log_(log), fontFile_(findGameFont()) {
    if (!ttf_.ok()) {
        log_.error(std::string("texts cannot be drawn: ") + TTF_GetError());
        fontFile_.clear();
    } else if (fontFile_.empty()) {
        log_.error("texts cannot be drawn: neither fonts-comic-neue nor fonts-dejavu-core is installed");
    } else if (FileRead read = readGuarded(fontFile_, kMaxFontFileBytes); !read.ok()) {
        log_.error("font " + fontFile_.string() + " cannot be read: " + read.error);
        fontFile_.clear();
    } else {
        fontBytes_ = std::move(read.bytes);
    }
}

TTF_Font* TextCache::font(int pixelSize) {
    auto& f = fonts_[pixelSize];
    if (!f) {
        static_assert(kMaxFontFileBytes <= INT_MAX);
        SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
        f.reset(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
        if (!f && !reported_) {
            reported_ = true;
            log_.error("font " + fontFile_.string() + " cannot be opened: " + TTF_GetError());
        }
    }
    return f.get();
}

const TextImage* TextCache::get(const TextKey& key) {
    if (key.text.empty() || !hasFont() || key.pixelSize <= 0) return nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.used = true;
        return it->second.texture ? &it->second.image : nullptr;
    }
    Entry& e = entries_[key];
    TTF_Font* f = font(std::clamp(key.pixelSize, 1, 1000));
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, key.align);
    SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                static_cast<Uint32>(std::max(key.wrapWidth, 0))));
    ++renders_;
    if (!s) return nullptr;
    e.texture.reset(SDL_CreateTextureFromSurface(&renderer_, s.get()));
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.image = {e.texture.get(), s->w, s->h};
    return &e.image;
}

void TextCache::sweep() {
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.used; });
    for (auto& [_, e] : entries_) e.used = false;
}

}  // namespace hotel
