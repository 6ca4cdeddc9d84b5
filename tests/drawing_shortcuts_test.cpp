// The renderer's shortcuts give the pixels of drawing without them, each tested by drawing the same play
// both ways: scaled pictures kept per size against scaling every copy anew, and frames drawn in place that
// copy what did not change from the frame before against frames walked whole.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/script.h"
#include "app/script_player.h"
#include "platform/render/offscreen.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// The reception: the cash machine's pulsing arrow and the swinging lamp, the grid opened (its guests
// scaled until they are made at their drawn size), guests and a suitcase carried about.
constexpr const char* kReceptionPlay = R"(
wait 2
tap characterButton
wait 1.5
drag boy1 -> 500 560 0.6
wait 1
drag girl1 -> 900 560 0.6
wait 1
drag suitcaseImage -> 880 420 0.8
wait 2
)";

// Two canvases over one game, `shortcut` drawn with the shortcut under test and `plain` without it.
struct BothWays {
    Harness h{"RestaurantScene"};
    OffscreenCanvas shortcut{{1440, 720}, h->assets(), h->log(), gamePictureSources()};
    OffscreenCanvas plain{{1440, 720}, h->assets(), h->log(), gamePictureSources()};

    // Plays kReceptionPlay, drawing every `every`th frame both ways, and fails at the first row that differs.
    void play(int every, const std::function<void()>& drawShortcut, const std::function<void()>& afterFrame = {}) {
        ASSERT_TRUE(shortcut.ok() && plain.ok()) << shortcut.error() << plain.error();
        const Script script = parseScript(kReceptionPlay, "play");
        ScriptPlayer player(script);
        int frames = 0;
        while (!player.ended()) {
            player.playFrame(h.engine());
            h->step(1.0 / 60);
            if (++frames % every) continue;
            shortcut.renderer().finishPictures();
            plain.renderer().finishPictures();
            drawShortcut();
            plain.draw(h.engine());
            if (afterFrame) afterFrame();
            const SDL_Surface& a = shortcut.surface();
            const SDL_Surface& b = plain.surface();
            for (int y = 0; y < a.h; ++y)
                ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch,
                                      static_cast<const Uint8*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch,
                                      static_cast<std::size_t>(a.w) * 4),
                          0)
                    << "frame " << frames << " (" << h->time() << " s), row " << y;
        }
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
};

TEST(DrawingShortcuts, ScaledPicturesKeptPerSizeDrawTheSamePixelsAsScalingEachCopy) {
    BothWays w;
    w.plain.renderer().setScaledPictures(false);
    w.play(4, [&] { w.shortcut.draw(w.h.engine()); });
    // The arrow's sizes come round again, and the guests keep theirs while they are carried.
    const TurnedPictures& cache = w.shortcut.renderer().turnedPictures();
    EXPECT_GT(cache.scaledMade(), 0u);
    EXPECT_GT(cache.scaledReused(), cache.scaledMade());
    EXPECT_EQ(w.plain.renderer().turnedPictures().scaledMade(), 0u);
}

TEST(DrawingShortcuts, FramesThatCopyWhatDidNotChangeMatchFramesWalkedWhole) {
    BothWays w;
    // A budget small enough that pictures are let go and made again on the way.
    for (OffscreenCanvas* c : {&w.shortcut, &w.plain}) {
        c->renderer().setTurnedPictures(true);
        c->renderer().setTextureBudget(std::size_t{3} << 20);
    }
    int drawn = 0, keeping = 0;
    w.play(
        1,
        [&] {
            w.shortcut.renderer().drawChanged(w.h.engine());
            SDL_RenderFlush(&w.shortcut.renderer().sdl());
        },
        [&] {
            ++drawn;
            if (w.shortcut.renderer().keptObjects() > 0) ++keeping;
        });
    // Most frames of a swinging lamp leave most of the reception as it was.
    EXPECT_GT(keeping, drawn / 2);
}

}  // namespace
}  // namespace hotel::test
