/*
 * Translates one SDL event at a time into changes to a WindowInput that the caller owns. Pointer
 * and back events are appended in arrival order, the flags are only ever raised, and `visible`
 * keeps the last value, so one WindowInput can collect a batch of events. The finger being
 * followed is all that is remembered between calls.
 */
#include "platform/core/input.h"
#include "platform/input/sdl_input.h"

namespace hotel {

namespace {
// Scales each axis by output size over window size: x = 100 in a window 800 wide with 1600 output
// pixels gives 200. A window side of zero uses a factor of 1, which avoids dividing by zero.
Vec2 toPixels(int x, int y, PixelSize window, PixelSize pixels) {
    const float sx = window.w > 0 ? static_cast<float>(pixels.w) / static_cast<float>(window.w) : 1;
    const float sy = window.h > 0 ? static_cast<float>(pixels.h) / static_cast<float>(window.h) : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}
}  // namespace

void SdlInputTranslator::translate(const SDL_Event& e, PixelSize window, PixelSize pixels, WindowInput& out) {
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_KEYDOWN:
            // A held key keeps sending key-downs; without this, holding F11 would ask for the
            // toggle again and again.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                out.events.push_back({InputKind::Back, {}});
            else if (e.key.keysym.sym == SDLK_F11) out.toggleFullScreen = true;
            else if (e.key.keysym.sym == SDLK_F1) out.toggleDebug = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's copies of them as mouse events are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            out.events.push_back({e.type == SDL_MOUSEBUTTONDOWN ? InputKind::PointerDown : InputKind::PointerUp,
                                  toPixels(e.button.x, e.button.y, window, pixels)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.events.push_back({InputKind::PointerMove, toPixels(e.motion.x, e.motion.y, window, pixels)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger counts; the others are ignored until it lifts.
            if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
            // Also drops motion and lifts that arrive while no finger is followed.
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            // SDL gives finger positions as fractions of the window, so they skip toPixels and
            // scale by the output size: 0.5 of 1600 is 800.
            const Vec2 at{e.tfinger.x * static_cast<float>(pixels.w), e.tfinger.y * static_cast<float>(pixels.h)};
            const InputKind kind = e.type == SDL_FINGERDOWN ? InputKind::PointerDown
                                   : e.type == SDL_FINGERUP ? InputKind::PointerUp
                                                            : InputKind::PointerMove;
            out.events.push_back({kind, at});
            // Forgotten only after the lift has passed the test above. A second finger already
            // resting on the screen is not taken up; the next one to come down is.
            if (e.type == SDL_FINGERUP) finger_.reset();
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: out.redraw = true; break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    out.visible = true;
                    out.redraw = true;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: out.visible = false; break;
                default: break;
            }
            break;
        // A phone's app sent to the background, and back.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: out.visible = false; break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            out.visible = true;
            out.redraw = true;
            break;
        default: break;
    }
}

}  // namespace hotel
