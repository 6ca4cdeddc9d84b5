// Overlays above the game: drawn after the scene, and offered input before the game sees it.
#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/core/input.h"
#include "platform/render/offscreen.h"
#include "platform/render/overlay.h"
#include "platform/services/log.h"
#include "support/harness.h"
#include "support/probe.h"

namespace hotel::test {
namespace {

// A red square over button1 that takes the pointer inside it, and the back key when asked to.
class Square final : public Overlay {
public:
    Rect area{{420, 310}, {620, 410}};  // button1 sits at reference (320..520, 310..410)
    bool takeBack = false;
    int seen = 0;
    void draw(OverlayPainter& p) const override { p.fillRect(area, {1, 0, 0, 1}); }
    bool takeInput(InputKind kind, Vec2 at) override {
        ++seen;
        if (kind == InputKind::Back) return takeBack;
        return area.contains(at);
    }
};

TEST(Overlay, TakesPointerInputInsideItAndLeavesTheRestToTheGame) {
    Harness h("engine_controls", fixtureContent());
    auto& probe = h.behaviour<Probe>("host");
    Square square;
    OverlayStack::of(h.engine()).add(square);

    h.tapAt({470, 360});  // on button1, under the square
    EXPECT_EQ(probe.pokes, 0);
    h.tapAt({350, 360});  // on button1, beside the square
    EXPECT_EQ(probe.pokes, 1);
    EXPECT_EQ(square.seen, 4);

    OverlayStack::of(h.engine()).remove(square);
    h.tapAt({470, 360});
    EXPECT_EQ(probe.pokes, 2);
    EXPECT_EQ(square.seen, 4);
}

TEST(Overlay, TakesTheBackKeyOnlyWhenItSaysSo) {
    Harness h("engine_controls", fixtureContent());
    Square square;
    OverlayStack::of(h.engine()).add(square);
    h->input().push({InputKind::Back, {}});
    h.frame();
    EXPECT_TRUE(h->input().backThisFrame());
    square.takeBack = true;
    h->input().push({InputKind::Back, {}});
    h.frame();
    EXPECT_FALSE(h->input().backThisFrame());
    OverlayStack::of(h.engine()).remove(square);
}

TEST(Overlay, IsDrawnOverTheSceneInReferencePixelsAtAnyWindowSize) {
    Harness h("engine_controls", fixtureContent());
    Square square;
    OverlayStack::of(h.engine()).add(square);
    const auto before = OverlayStack::of(h.engine()).version();
    OverlayStack::of(h.engine()).changed();
    EXPECT_GT(OverlayStack::of(h.engine()).version(), before);
    // Half the reference size: the square lands at half its reference coordinates.
    OffscreenCanvas canvas({720, 360}, h->assets(), h->log());
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.draw(h.engine());
    const SDL_Color inside = canvas.pixel(260, 180), beside = canvas.pixel(200, 180);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_NE(beside.r, 255);
    OverlayStack::of(h.engine()).remove(square);
}

}  // namespace
}  // namespace hotel::test
