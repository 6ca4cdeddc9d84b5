/*
 * Turns strings into textures and keeps them for as long as they are asked for. A request goes
 * through get: first the entries in memory, then, if keepFirstFrame has set a directory, a pixel
 * file named by a hash, and last a rendering with SDL_ttf. The library and the font file are
 * loaded only when that last step is reached. sweep drops what was not asked for again, along with
 * its texture.
 */
#include "platform/render/text_cache.h"
#include "platform/services/log.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/render/pixel_file.h"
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

namespace {
// 64-bit FNV-1a, continued from `h`.
std::uint64_t fnv(std::uint64_t h, const std::string& bytes) {
    for (char c : bytes) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, which
        // would flip the upper bits of the hash too.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

TextCache::TextCache(SDL_Renderer& renderer, Log& log) : renderer_(renderer), log_(log), fontFile_(findGameFont()) {
    if (fontFile_.empty())
        log_.error("texts cannot be drawn: neither fonts-comic-neue nor fonts-dejavu-core is installed");
}

// Without a readable size and time for the font file, keptDir_ stays as it was, so no directory is
// taken up whose files could outlive a change of font.
void TextCache::keepFirstFrame(std::filesystem::path dir) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(fontFile_, ec);
    if (ec) return;
    const auto time = std::filesystem::last_write_time(fontFile_, ec);
    if (ec) return;
    fontStamp_ = std::to_string(static_cast<unsigned long long>(size)) + "/" +
                 std::to_string(static_cast<long long>(time.time_since_epoch().count()));
    keptDir_ = std::move(dir);
}

bool TextCache::openFont() {
    if (ttf_) return hasFont();
    // Filled before anything can fail, so loading is tried once; later calls only report how it
    // ended.
    ttf_.emplace();
    if (!ttf_->calls()) {
        log_.error("texts cannot be drawn: " + ttf_->error());
        fontFile_.clear();
    } else if (FileRead read = readGuarded(fontFile_, kMaxFontFileBytes); !read.ok()) {
        log_.error("font " + fontFile_.string() + " cannot be read: " + read.error);
        fontFile_.clear();
    } else {
        fontBytes_ = std::move(read.bytes);
    }
    return hasFont();
}

TTF_Font* TextCache::font(int pixelSize) {
    const TtfCalls& ttf = *ttf_->calls();
    auto [it, added] = fonts_.try_emplace(pixelSize, nullptr, FontCloser{&ttf});
    FontPtr& f = it->second;
    if (!f) {
        static_assert(kMaxFontFileBytes <= INT_MAX);
        // SDL does not copy these bytes and the open font goes on reading from them, so fontBytes_
        // must stay unchanged while a font is open.
        SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
        f.reset(rw ? ttf.openFontRW(rw, 1, pixelSize) : nullptr);
        if (!f && !reported_) {
            reported_ = true;
            log_.error("font " + fontFile_.string() + " cannot be opened: " + SDL_GetError());
        }
    }
    return f.get();
}

SurfacePtr TextCache::render(const TextKey& key) {
    if (!openFont()) return nullptr;
    TTF_Font* f = font(std::clamp(key.pixelSize, 1, 1000));
    if (!f) return nullptr;
    const TtfCalls& ttf = *ttf_->calls();
    // Alignment is a state of the font, which texts of one size share, so it is set before each
    // rendering.
    ttf.setWrappedAlign(f, key.align);
    ++renders_;
    return SurfacePtr(ttf.renderWrapped(f, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                        static_cast<Uint32>(std::max(key.wrapWidth, 0))));
}

std::filesystem::path TextCache::keptFile(const TextKey& key, std::uint64_t& hash) const {
    // Everything the pixels depend on: the font file as it stands, SDL_ttf's version and the key.
    SDL_version ttf;
    SDL_TTF_VERSION(&ttf);
    std::uint64_t h = fnv(14695981039346656037ull, fontFile_.string() + '\n' + fontStamp_ + '\n');
    h = fnv(h, std::to_string(ttf.major) + "." + std::to_string(ttf.minor) + "." + std::to_string(ttf.patch) + '\n');
    // The separators keep size 12, width 3 apart from size 1, width 23. The text comes last
    // because it may contain separators itself.
    h = fnv(h, std::to_string(key.pixelSize) + " " + std::to_string(key.wrapWidth) + " " + std::to_string(key.align) +
                   '\n' + key.text);
    hash = h == 0 ? 1 : h;
    char name[48];
    std::snprintf(name, sizeof name, "text-%016llx.pix", static_cast<unsigned long long>(hash));
    return keptDir_ / name;
}

const TextImage* TextCache::get(const TextKey& key) {
    if (key.text.empty() || !hasFont() || key.pixelSize <= 0) return nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.used = true;
        return it->second.texture ? &it->second.image : nullptr;
    }
    std::uint64_t hash = 0;
    const auto kept = keptDir_.empty() ? std::filesystem::path() : keptFile(key, hash);
    SurfacePtr s = kept.empty() ? nullptr : readPixelFile(kept, hash);
    if (!s) {
        s = render(key);
        std::string ignored;
        if (s && !kept.empty()) writePixelFile(kept, *s, hash, ignored);
    }
    // The entry is made even when rendering failed: its null texture answers later requests
    // without another try, until sweep drops it.
    Entry& e = entries_[key];
    if (!s) return nullptr;
    e.texture.reset(SDL_CreateTextureFromSurface(&renderer_, s.get()));
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.image = {e.texture.get(), s->w, s->h};
    return &e.image;
}

void TextCache::sweep() {
    // Erasing comes before the flags are cleared; the other way round every entry would go.
    // Pointers from get to a dropped entry are dead afterwards.
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.used; });
    for (auto& [_, e] : entries_) e.used = false;
}

}  // namespace hotel
