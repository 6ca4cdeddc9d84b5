// A frame drawn in place copies what did not change from the frame before instead of walking it again,
// and still gives the pixels of a frame walked whole: the reception with its swinging lamp, the grid's
// guests made at their drawn size, a guest carried about, under a texture budget small enough that
// pictures are let go and made again on the way.
#include <cstring>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/script.h"
#include "app/script_player.h"
#include "platform/render/offscreen.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

constexpr const char* kPlay = R"(
wait 3
tap characterButton
wait 2
drag boy1 -> 500 560 0.6
wait 2
drag suitcaseImage -> 880 420 0.8
wait 3
)";

TEST(KeptDrawing, FramesThatCopyWhatDidNotChangeMatchFramesWalkedWhole) {
    Harness h("RestaurantScene");
    const PixelSize size{1440, 720};
    OffscreenCanvas kept(size, h->assets(), h->log(), gamePictureSources());
    OffscreenCanvas walked(size, h->assets(), h->log(), gamePictureSources());
    ASSERT_TRUE(kept.ok() && walked.ok()) << kept.error() << walked.error();
    for (OffscreenCanvas* c : {&kept, &walked}) {
        c->renderer().setTurnedPictures(true);
        c->renderer().setTextureBudget(std::size_t{3} << 20);
    }
    const Script script = parseScript(kPlay, "play");
    ScriptPlayer player(script);
    int drawn = 0, keeping = 0;
    while (!player.ended()) {
        player.playFrame(h.engine());
        h->step(1.0 / 60);
        kept.renderer().finishPictures();
        walked.renderer().finishPictures();
        kept.renderer().drawChanged(h.engine());
        SDL_RenderFlush(&kept.renderer().sdl());
        walked.draw(h.engine());
        ++drawn;
        if (kept.renderer().keptObjects() > 0) ++keeping;
        const SDL_Surface& a = kept.surface();
        const SDL_Surface& b = walked.surface();
        for (int y = 0; y < a.h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch,
                                  static_cast<const Uint8*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch,
                                  static_cast<std::size_t>(a.w) * 4),
                      0)
                << "frame " << drawn << " (" << h->time() << " s), row " << y;
    }
    // Most frames of a swinging lamp leave most of the reception as it was.
    EXPECT_GT(keeping, drawn / 2);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace
}  // namespace hotel::test
