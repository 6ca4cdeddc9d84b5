// SDL_ttf, opened the first time a text has to be rendered rather than by the loader at every start: with
// FreeType, HarfBuzz and GLib it is about a tenth of the libraries a start maps and binds. The browser
// build links it in.
#pragma once

#include <memory>
#include <string>

#include <SDL_ttf.h>

namespace hotel {

struct TtfCalls {
    decltype(TTF_Init)* init = nullptr;
    decltype(TTF_Quit)* quit = nullptr;
    decltype(TTF_OpenFontRW)* openFontRW = nullptr;
    decltype(TTF_CloseFont)* closeFont = nullptr;
    decltype(TTF_SetFontWrappedAlign)* setWrappedAlign = nullptr;
    decltype(TTF_RenderUTF8_Blended_Wrapped)* renderWrapped = nullptr;
};

// SDL_ttf's calls; the library is opened by the first call. Null, and `why`, when it cannot be.
const TtfCalls* ttfCalls(std::string& why);

// SDL_ttf's library state (counted by SDL_ttf itself, so each owner may hold one).
class TtfSession {
public:
    TtfSession();
    ~TtfSession();
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    // Null when SDL_ttf could not be opened or started; error() says why.
    const TtfCalls* calls() const { return calls_; }
    const std::string& error() const { return error_; }

private:
    const TtfCalls* calls_ = nullptr;
    std::string error_;
};

struct FontCloser {
    const TtfCalls* calls = nullptr;
    void operator()(TTF_Font* f) const { calls->closeFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

}  // namespace hotel
