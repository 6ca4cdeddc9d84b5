// The window's arithmetic and input: letterboxing, the opening size, and SDL events into engine input.
#include <gtest/gtest.h>

#include "platform/render/game_window.h"
#include "platform/render/letterbox.h"
#include "platform/input/sdl_input.h"
#include "platform/core/input.h"

namespace hotel {
namespace {

// The fields of want are x, y, width and height. At 1920x1080 the width decides: the height is
// 1920 / 2 = 960 and the bars are (1080 - 960) / 2 = 60. At 3000x1000 the height decides, giving
// 2000 wide with 500 at each side. An empty window still gets a 1x1 view, and at 1001x500 the odd
// pixel goes to the right, as half of it rounds down to 0.
TEST(Letterbox, KeepsTwoToOneCentredInAnyWindow) {
    struct Case {
        PixelSize out;
        Viewport want;
    } cases[] = {
        {{1440, 720}, {0, 0, 1440, 720}},   {{1920, 1080}, {0, 60, 1920, 960}}, {{1280, 720}, {0, 40, 1280, 640}},
        {{3000, 1000}, {500, 0, 2000, 1000}}, {{800, 800}, {0, 200, 800, 400}},  {{0, 0}, {0, 0, 1, 1}},
        {{1001, 500}, {0, 0, 1000, 500}},
    };
    for (auto& k : cases) {
        const Viewport v = letterbox(k.out);
        EXPECT_EQ(v.x, k.want.x) << k.out.w << "x" << k.out.h;
        EXPECT_EQ(v.y, k.want.y) << k.out.w << "x" << k.out.h;
        EXPECT_EQ(v.w, k.want.w) << k.out.w << "x" << k.out.h;
        EXPECT_EQ(v.h, k.want.h) << k.out.w << "x" << k.out.h;
    }
}

// A larger screen does not enlarge the window. On a smaller one it gets the biggest two-to-one
// size that fits: 1366x728 gives 1366x683, and 800x1280 gives 800x400.
TEST(Letterbox, OpensAtTheReferenceSizeWhereItFits) {
    struct Case {
        PixelSize usable, want;
    } cases[] = {
        {{3840, 2100}, {1440, 720}}, {{1440, 720}, {1440, 720}}, {{1366, 728}, {1366, 683}},
        {{1280, 1024}, {1280, 640}}, {{800, 1280}, {800, 400}},
    };
    for (auto& k : cases) EXPECT_EQ(initialWindowSize(k.usable), k.want) << k.usable.w << "x" << k.usable.h;
}

// A which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events that SDL makes up
// from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The mouse counts in a window of 720x360 while the output is 1440x720, so positions double: (100,
// 50) becomes (200, 100).
TEST(SdlInput, MouseInWindowPixelsScaledToTheOutput) {
    SdlInputTranslator t;
    WindowInput in;
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), {720, 360}, {1440, 720}, in);
    t.translate(mouseButton(SDL_MOUSEBUTTONUP, 10, 20), {720, 360}, {1440, 720}, in);
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), {720, 360}, {1440, 720}, in);
    ASSERT_EQ(in.events.size(), 2u) << "SDL's mouse copies of touches are dropped";
    EXPECT_EQ(in.events[0].kind, InputKind::PointerDown);
    EXPECT_EQ(in.events[0].screen, (Vec2{200, 100}));
    EXPECT_EQ(in.events[1].kind, InputKind::PointerUp);
}

// Finger 7 is followed until it lifts, and the three events of finger 8 before that are dropped,
// so seven events leave four. Dropping the early lift of 8 matters: passed on, it would end the
// press of 7. Positions are scaled by the output, so 0.6 of 1000 is 600.
TEST(SdlInput, OnlyTheFirstFingerCounts) {
    SdlInputTranslator t;
    WindowInput in;
    const PixelSize px{1000, 500};
    t.translate(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), px, px, in);
    t.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), px, px, in);
    t.translate(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), px, px, in);
    t.translate(finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f), px, px, in);
    t.translate(finger(SDL_FINGERUP, 8, 0.2f, 0.2f), px, px, in);
    t.translate(finger(SDL_FINGERUP, 7, 0.6f, 0.5f), px, px, in);
    t.translate(finger(SDL_FINGERDOWN, 8, 0.3f, 0.3f), px, px, in);
    ASSERT_EQ(in.events.size(), 4u);
    EXPECT_EQ(in.events[0].kind, InputKind::PointerDown);
    EXPECT_EQ(in.events[0].screen, (Vec2{500, 250}));
    EXPECT_EQ(in.events[1].kind, InputKind::PointerMove);
    EXPECT_EQ(in.events[1].screen, (Vec2{600, 250}));
    EXPECT_EQ(in.events[2].kind, InputKind::PointerUp);
    EXPECT_EQ(in.events[3].kind, InputKind::PointerDown) << "once the first lifts, a new first finger counts";
    EXPECT_EQ(in.events[3].screen, (Vec2{300, 150}));
}

// Only Escape becomes an event in the list; full screen, debug and quit are flags beside it, hence
// one event out of five inputs.
TEST(SdlInput, KeysOfTheWindow) {
    SdlInputTranslator t;
    WindowInput in;
    const PixelSize px{1440, 720};
    t.translate(key(SDLK_ESCAPE), px, px, in);
    t.translate(key(SDLK_ESCAPE, true), px, px, in);
    t.translate(key(SDLK_F11), px, px, in);
    t.translate(key(SDLK_F1), px, px, in);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    t.translate(quit, px, px, in);
    ASSERT_EQ(in.events.size(), 1u) << "a held Escape is one back key";
    EXPECT_EQ(in.events[0].kind, InputKind::Back);
    EXPECT_TRUE(in.toggleFullScreen);
    EXPECT_TRUE(in.toggleDebug);
    EXPECT_TRUE(in.quit);
}

}  // namespace
}  // namespace hotel

namespace hotel {
namespace {

// The offscreen and dummy drivers put nothing on a screen, so offscreen counts only when it was
// requested by name. Asking for x11 and ending up with offscreen is no display, and neither is an
// empty driver name.
TEST(GameWindow, AFallbackDriverIsNoDisplayUnlessAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool shows;
    } cases[] = {
        {"x11", "", true},          {"wayland", "", true},          {"offscreen", "", false},
        {"dummy", "", false},       {"offscreen", "offscreen", true}, {"offscreen", "x11", false},
        {"", "", false},
    };
    for (auto& k : cases) EXPECT_EQ(showsWindows(k.driver, k.requested), k.shows) << k.driver << " / " << k.requested;
}

}  // namespace
}  // namespace hotel
