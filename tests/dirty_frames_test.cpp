// Drawing only what changed gives the same pixels as drawing whole frames: a scripted minute of play in
// the hotel, drawn both ways into two surfaces that keep their pixels between frames, compared pixel for
// pixel at every drawn frame.
#include <cstring>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/script.h"
#include "app/script_player.h"
#include "platform/core/assets.h"
#include "platform/render/offscreen.h"
#include "platform/services/log.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// The reception with its swinging lamp, guests out of the grid and dragged about, things carried and
// dropped, the cash machine paying out, then the cafe, the corridor and a guest room: a minute of play.
constexpr const char* kPlay = R"(
wait 1
tap characterButton
wait 1
drag boy1 -> 500 560 0.6
wait 1.5
drag girl1 -> 900 560 0.6
wait 1
tap thumbPad
wait 0.5
tap Digit4
tap Digit1
tap Enter
wait 3
drag suitcaseImage -> 880 420 0.8
wait 1
drag phone -> 700 300 0.6
wait 2
drag pencilImage -> boy1 0.6
wait 2
drag boy1 -> 300 500 0.5
wait 2
tap upStairsButton
wait 2
tap characterButton
wait 1
drag woman1 -> 1000 520 0.7
wait 2
drag cupcake -> woman1 0.8
wait 3
drag juice -> 600 500 0.6
wait 2
tap corridorButton
wait 2
tap lamplightImage1
wait 1
tap characterButton
wait 1
drag man1 -> jumperImage 0.8
wait 4
tap cuckoo
wait 3
tap door1Button
wait 0.5
tap room1
wait 2
tap characterButton
wait 1
drag boy2 -> "panel4/dropLayer/stage" 0.8
wait 3
tap "panel4/dropLayer/showerButton"
wait 3
drag "panel4/dropLayer/duck" -> 400 500 0.6
wait 6
)";

std::size_t differingPixels(const SDL_Surface& a, const SDL_Surface& b) {
    std::size_t n = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = static_cast<const Uint32*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch / 4;
        const auto* rb = static_cast<const Uint32*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch / 4;
        if (std::memcmp(ra, rb, static_cast<std::size_t>(a.w) * 4) == 0) continue;
        for (int x = 0; x < a.w; ++x) n += ra[x] != rb[x];
    }
    return n;
}

TEST(DirtyFrames, MatchWholeFramesPixelForPixelOverAMinuteOfPlay) {
    Harness h("RestaurantScene");
    const PixelSize size{1440, 720};
    OffscreenCanvas changed(size, h->assets(), h->log(), gamePictureSources());
    OffscreenCanvas whole(size, h->assets(), h->log(), gamePictureSources());
    ASSERT_TRUE(changed.ok() && whole.ok()) << changed.error() << whole.error();
    // As the window draws: the lamp's turned pictures come from the cache on both sides.
    changed.renderer().setTurnedPictures(true);
    whole.renderer().setTurnedPictures(true);
    // And under the window's texture budget, on both sides: pictures let go and packed onto fewer pages
    // come back from the pixel cache, in other textures.
    changed.renderer().setTextureBudget(16u << 20);
    whole.renderer().setTextureBudget(16u << 20);
    const Script script = parseScript(kPlay, "play");
    ScriptPlayer player(script);
    constexpr int kDrawEvery = 3;  // 20 frames a second: the window draws when something changed
    int frames = 0, drawn = 0, partial = 0;
    long long area = 0;
    while (!player.ended()) {
        player.playFrame(h.engine());
        h->step(1.0 / 60);
        if (++frames % kDrawEvery) continue;
        // Pictures made at a drawn size come from workers; both sides take them in at the same frame.
        changed.renderer().finishPictures();
        whole.renderer().finishPictures();
        const auto rects = changed.renderer().drawChanged(h.engine());
        SDL_RenderFlush(&changed.renderer().sdl());
        whole.draw(h.engine());
        ++drawn;
        const long long covered = areaOf(rects);
        if (covered < static_cast<long long>(size.w) * size.h) ++partial;
        area += covered;
        const std::size_t off = differingPixels(changed.surface(), whole.surface());
        ASSERT_EQ(off, 0u) << "frame " << frames << " (" << h->time() << " s): " << rects.size() << " rectangles";
    }
    EXPECT_GE(frames, 60 * 60);
    std::printf("drawn %d frames, %d partial, %.1f %% of the pixels\n", drawn, partial,
                100.0 * static_cast<double>(area) / (static_cast<double>(drawn) * size.w * size.h));
    // Most frames of a swinging lamp and a carried thing are far from whole.
    EXPECT_GT(partial, drawn / 2);
    EXPECT_LT(area, static_cast<long long>(drawn) * size.w * size.h / 2);
    // The swinging lamp's angles come round again: most turned copies reuse a turned picture.
    const TurnedPictures& turned = changed.renderer().turnedPictures();
    EXPECT_GT(turned.reused(), 3 * turned.made()) << turned.made() << " made";
    EXPECT_LE(turned.bytes(), TurnedPictures::kBudgetBytes);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace
}  // namespace hotel::test
