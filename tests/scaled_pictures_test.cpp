// Scaled pictures kept per size give the pixels of scaling every copy anew: the reception's pulsing arrow,
// the grid's characters before they are made at their drawn size, guests carried about, drawn both ways.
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
wait 1
tap characterButton
wait 0.5
drag boy1 -> 500 560 0.6
wait 1
drag girl1 -> 900 560 0.6
wait 1
drag boy1 -> 300 500 0.5
wait 2
)";

TEST(ScaledPictures, KeptCopiesDrawTheSamePixelsAsScalingEachCopy) {
    Harness h("RestaurantScene");
    const PixelSize size{1440, 720};
    OffscreenCanvas kept(size, h->assets(), h->log(), gamePictureSources());
    OffscreenCanvas scaled(size, h->assets(), h->log(), gamePictureSources());
    ASSERT_TRUE(kept.ok() && scaled.ok()) << kept.error() << scaled.error();
    scaled.renderer().setScaledPictures(false);
    const Script script = parseScript(kPlay, "play");
    ScriptPlayer player(script);
    int frames = 0;
    while (!player.ended()) {
        player.playFrame(h.engine());
        h->step(1.0 / 60);
        if (++frames % 4) continue;
        kept.renderer().finishPictures();
        scaled.renderer().finishPictures();
        kept.draw(h.engine());
        scaled.draw(h.engine());
        const SDL_Surface& a = kept.surface();
        const SDL_Surface& b = scaled.surface();
        for (int y = 0; y < a.h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch,
                                  static_cast<const Uint8*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch,
                                  static_cast<std::size_t>(a.w) * 4),
                      0)
                << "frame " << frames << " (" << h->time() << " s), row " << y;
    }
    // The arrow's sizes come round again, and the grid's characters keep theirs while they are carried.
    const TurnedPictures& cache = kept.renderer().turnedPictures();
    EXPECT_GT(cache.scaledMade(), 0u);
    EXPECT_GT(cache.scaledReused(), cache.scaledMade());
    EXPECT_EQ(scaled.renderer().turnedPictures().scaledMade(), 0u);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace
}  // namespace hotel::test
