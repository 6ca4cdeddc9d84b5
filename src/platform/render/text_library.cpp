/*
 * Looks up the SDL_ttf functions once per process and hands out one shared table of them, or the
 * reason there is none. A session takes that table, starts SDL_ttf through it and stops it again
 * when destroyed.
 */
#include "platform/render/text_library.h"

#include <SDL.h>

#include "platform/services/later_library.h"

namespace hotel {

const TtfCalls* ttfCalls(std::string& why) {
#ifdef __EMSCRIPTEN__
    static const TtfCalls linked{&TTF_Init, &TTF_Quit, &TTF_OpenFontRW, &TTF_CloseFont, &TTF_SetFontWrappedAlign,
                                 &TTF_RenderUTF8_Blended_Wrapped};
    return &linked;
#else
    static LaterLibrary library(HOTEL_SDL_TTF_LIBRARY);
    // Outlives the one-time lookup below, so later calls report the same failure without searching
    // again.
    static std::string error;
    static const TtfCalls found = [] {
        TtfCalls c;
        c.init = library.find<decltype(TTF_Init)>("TTF_Init");
        c.quit = library.find<decltype(TTF_Quit)>("TTF_Quit");
        c.openFontRW = library.find<decltype(TTF_OpenFontRW)>("TTF_OpenFontRW");
        c.closeFont = library.find<decltype(TTF_CloseFont)>("TTF_CloseFont");
        c.setWrappedAlign = library.find<decltype(TTF_SetFontWrappedAlign)>("TTF_SetFontWrappedAlign");
        c.renderWrapped = library.find<decltype(TTF_RenderUTF8_Blended_Wrapped)>("TTF_RenderUTF8_Blended_Wrapped");
        if (!c.init || !c.quit || !c.openFontRW || !c.closeFont || !c.setWrappedAlign || !c.renderWrapped)
            error = library.error();
        return c;
    }();
    if (!error.empty()) {
        why = error;
        return nullptr;
    }
    return &found;
#endif
}

TtfSession::TtfSession() {
    const TtfCalls* calls = ttfCalls(error_);
    if (!calls) return;
    if (calls->init() != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Set only after a successful init, so the destructor's quit is not called without one.
    calls_ = calls;
}

TtfSession::~TtfSession() {
    if (calls_) calls_->quit();
}

}  // namespace hotel
