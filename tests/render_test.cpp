// Offscreen renders of small fixture scenes, checked pixel by pixel.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <SDL_image.h>

#include "platform/core/assets.h"
#include "platform/core/event_system.h"
#include "platform/render/offscreen.h"
#include "platform/services/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Loads small scenes, and twice the real hotel, into a Harness, draws them through a Canvas onto
// an offscreen surface and reads single pixels back. Positions are mostly given in world units and
// go through the engine's camera and viewport, so a check follows the letterboxing too. The
// texture and text tests look past the pixels at the renderer's caches: bytes held, pages, peak
// and number of renders. A Canvas has its own renderer, so a second one on the same Harness starts
// with empty caches. Changes to a scene show only after the next draw, so each test changes, draws
// and then reads.
struct Rgb {
    int r, g, b;
};

// Joins a Harness with an offscreen surface of a chosen size, by default the 1440 x 720 of the
// reference picture, where one world unit is 72 pixels. It keeps only a reference to the Harness,
// which therefore has to live longer. A surface that cannot be made is reported in the
// constructor, but the test runs on.
class Canvas {
public:
    explicit Canvas(Harness& h, PixelSize size = {1440, 720})
        : h_(h), canvas_(size, h->assets(), h->log()) {
        EXPECT_TRUE(canvas_.ok()) << canvas_.error();
    }
    void draw() { canvas_.draw(h_.engine()); }
    // Reads the last drawn frame at a world position. The position goes through the viewport the
    // engine has now, and the cast drops the fraction of a pixel.
    Rgb at(Vec2 world) {
        const Vec2 s = h_->camera().worldToScreen(world, h_->viewport());
        return atPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Rgb atPixel(int x, int y) {
        const SDL_Color c = canvas_.pixel(x, y);
        return {c.r, c.g, c.b};
    }
    OffscreenCanvas& raw() { return canvas_; }

private:
    Harness& h_;
    OffscreenCanvas canvas_;
};

// Compares each channel on its own, so a failure tells which of them is off, and it never stops
// the test. The text in where names the spot, as many checks share these three lines.
void expectRgb(Rgb got, Rgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kGrey{48, 48, 48};

TEST(RenderOrder, LaterSiblingsAndChildrenDrawOnTop) {
    Harness h("render_order", fixtureContent());
    Canvas c(h);
    c.draw();
    struct Case {
        Vec2 world;
        Rgb want;
        const char* why;
    } cases[] = {
        {{-2.0f, -1.0f}, kRed, "the parent alone"},
        {{-2.5f, 0.0f}, kGreen, "a child over its parent"},
        {{0.0f, 0.0f}, kBlue, "a later root over the earlier root's subtree"},
        {{-1.5f, 1.0f}, kRed, "an inactive child is not drawn"},
        {{-5.0f, 3.0f}, kGrey, "the first root under everything"},
        {{6.0f, 1.2f}, kWhite, "a thin bar turned by 90 degrees stands upright"},
        {{6.6f, 0.0f}, kGrey, "and no longer reaches sideways"},
    };
    // All cases look at one and the same frame, so it is drawn once, before the table.
    for (auto& k : cases) expectRgb(c.at(k.world), k.want, 2, k.why);

    // Changes the order and the parent after a frame has been drawn; the next draw has to follow
    // the new tree, not the order found before.
    h.find("green").setLastSibling();
    h.find("blue").setParent(&h.find("red"));
    c.draw();
    expectRgb(c.at({0, 0}), kBlue, 2, "blue, now a child of red, still covers it");
}

// A frame of render_budget with only the pictures asked for shown.
void drawShown(Harness& h, Canvas& c, bool a, bool b, bool cc) {
    h.find("a").setActive(a);
    h.find("b").setActive(b);
    h.find("c").setActive(cc);
    c.draw();
}

TEST(TextureBudget, PicturesNotOnScreenAreLetGoOldestFirstAndComeBack) {
    Harness h("render_budget", fixtureContent());
    Canvas c(h);
    PictureCache& pictures = c.raw().renderer().pictures();
    pictures.useAtlas(false);  // a texture each, so that each can go alone; a shared page is tested below
    auto shown = [&](bool a, bool b, bool cc) { drawShown(h, c, a, b, cc); };
    // Last drawn: c first, then b, then a.
    shown(true, true, true);
    shown(true, true, false);
    shown(true, false, false);
    const std::size_t all = pictures.textureBytes();
    // One byte less than what is held, so letting go of a single texture is enough and the oldest
    // alone has to go.
    c.raw().renderer().setTextureBudget(all - 1);
    // A picture drawn in the current frame is kept whatever the budget, so nothing is shown here
    // and all three may go.
    shown(false, false, false);
    EXPECT_FALSE(pictures.holdsTexture("anim_off")) << "c, the least recently drawn, goes first";
    EXPECT_TRUE(pictures.holdsTexture("anim_on"));
    EXPECT_TRUE(pictures.holdsTexture("square"));
    EXPECT_LT(pictures.textureBytes(), all);

    // Bringing c back takes the total over the budget again. Now b was drawn longest ago, so it
    // goes, while a stays.
    shown(false, false, true);
    EXPECT_TRUE(pictures.holdsTexture("anim_off")) << "shown again, it comes back";
    expectRgb(c.at({3, 0}), {0x4A, 0x3B, 0x5C}, 2, "and is drawn as before");
    EXPECT_FALSE(pictures.holdsTexture("anim_on")) << "now b is the oldest";
    EXPECT_TRUE(pictures.holdsTexture("square"));

    // No picture fits into one byte, yet all three are drawn, so all three must be held.
    c.raw().renderer().setTextureBudget(1);
    shown(true, true, true);
    EXPECT_EQ(pictures.textureBytes(), all) << "what is on screen always stays";
}

// A place shown in place of another: its pictures are made after those of the place left behind have
// gone, so the two are never held at once, and what the frame draws is never let go in it.
TEST(TextureBudget, APlaceShownInPlaceOfAnotherIsMadeAfterTheOldPlacesPicturesHaveGone) {
    Harness h("render_budget", fixtureContent());
    Canvas c(h);
    PictureCache& pictures = c.raw().renderer().pictures();
    pictures.useAtlas(false);
    // With this budget anything not drawn in a frame has to go, which makes the order of letting
    // go and making visible in the peak.
    c.raw().renderer().setTextureBudget(1);
    drawShown(h, c, true, false, false);
    const std::size_t a = pictures.textureBytes();

    drawShown(h, c, false, true, false);
    const std::size_t b = pictures.textureBytes();
    ASSERT_GT(a, 0u);
    ASSERT_GT(b, 0u);
    EXPECT_FALSE(pictures.holdsTexture("square"));
    // Had b been made while a was still held, the peak would be a + b and not the larger of the
    // two.
    EXPECT_EQ(pictures.peakTextureBytes(), std::max(a, b)) << "a went before b was made";

    drawShown(h, c, false, true, true);
    EXPECT_TRUE(pictures.holdsTexture("anim_on")) << "drawn in this frame, it stays though over the budget";
    EXPECT_TRUE(pictures.holdsTexture("anim_off"));
    // Both pictures are needed at once here, so the peak rises to exactly what is held now and no
    // higher.
    EXPECT_EQ(pictures.peakTextureBytes(), pictures.textureBytes());
    EXPECT_GT(pictures.textureBytes(), b);
    expectRgb(c.at({3, 0}), {0x4A, 0x3B, 0x5C}, 2, "c is drawn");
}

// A new scene's first frame is made while the old scene's pictures are still held: under a budget they
// go first, so both are never held at once.
TEST(TextureBudget, ASceneLoadLetsGoOfTheOldScenesPicturesBeforeTheNewOnesAreMade) {
    Harness h("render_budget", fixtureContent());
    Canvas c(h);
    PictureCache& pictures = c.raw().renderer().pictures();
    // The old scene is drawn before the test sets its budget, so all its pictures are held when
    // the new scene arrives.
    drawShown(h, c, true, true, true);
    const std::size_t old = pictures.textureBytes();
    c.raw().renderer().setTextureBudget(64u << 20);
    // loadSceneNow returns a list of errors; an empty one means that the scene was loaded.
    ASSERT_TRUE(h->loadSceneNow("render_alpha").empty());
    c.draw();
    EXPECT_FALSE(pictures.holdsTexture("square"));
    EXPECT_TRUE(pictures.holdsTexture("render_white"));
    // The peak also covers the old scene's own frame, so it is the larger of the two totals; an
    // overlap would push it above both.
    EXPECT_EQ(pictures.peakTextureBytes(), std::max(old, pictures.textureBytes())) << "never both scenes' at once";
    expectRgb(c.at(h.find("opaquePicture").worldPosition()), kWhite, 1, "the new scene is drawn");
}

TEST(TextureBudget, AnAtlasPageGoesWholeOnceNoneOfItsPicturesIsDrawn) {
    Harness h("render_budget", fixtureContent());
    Canvas c(h);
    PictureCache& pictures = c.raw().renderer().pictures();
    auto shown = [&](bool a, bool b, bool cc) { drawShown(h, c, a, b, cc); };
    shown(true, true, true);
    ASSERT_EQ(pictures.atlasPages(), 1u) << "three small pictures share one page";
    const std::size_t page = pictures.textureBytes();
    // The budget is too small even for one page, so only being drawn can keep it.
    c.raw().renderer().setTextureBudget(1);
    shown(true, false, false);
    EXPECT_EQ(pictures.atlasPages(), 1u) << "one picture on screen keeps its page";
    // A page is one texture and cannot be let go in part, so the two hidden pictures stay with the
    // one on screen.
    for (const char* id : {"square", "anim_on", "anim_off"}) EXPECT_TRUE(pictures.holdsTexture(id)) << id;

    shown(false, false, false);
    EXPECT_EQ(pictures.atlasPages(), 0u);
    EXPECT_EQ(pictures.textureBytes(), 0u);
    for (const char* id : {"square", "anim_on", "anim_off"}) EXPECT_FALSE(pictures.holdsTexture(id)) << id;

    shown(false, false, true);
    // A single picture is shown, but it takes a whole page again, so the total equals the one with
    // all three.
    EXPECT_EQ(pictures.textureBytes(), page) << "shown again, it comes back on a new page";
    expectRgb(c.at({3, 0}), {0x4A, 0x3B, 0x5C}, 2, "and is drawn as before");
}

// After a walk through every place, atlas pages each hold a few pictures on screen and many of places left
// behind. Over the budget, those pictures are packed onto fewer pages instead of keeping every page.
TEST(TextureBudget, PagesKeptForAFewPicturesOnScreenArePackedTogether) {
    Harness h("RestaurantScene");
    h.advance(3);  // past the loading card
    Canvas c(h);
    PictureCache& pictures = c.raw().renderer().pictures();
    // This is 16 MiB, 16777216 bytes, the limit that the total is checked against at the end.
    c.raw().renderer().setTextureBudget(16u << 20);
    const char* places[] = {"panel1", "panel2", "panel3", "panel4", "panel5", "panel6", "panel8"};
    // Leaves exactly one of the listed places active and draws three frames of it, so that the
    // cache sees the place as staying on screen and the others as left behind.
    auto show = [&](const char* shown) {
        for (const char* p : places) h.find(std::string("Hotel/") + p).setActive(p == std::string(shown));
        for (int i = 0; i < 3; ++i) c.draw();
    };
    // The places are walked twice, so in the second round pictures come back that may have been
    // let go in the first.
    for (int round = 0; round < 2; ++round)
        for (const char* p : places) show(p);
    show("panel8");
    EXPECT_LE(pictures.textureBytes(), 16u << 20) << "three pages and the pool's own pictures, unpacked";
    EXPECT_LE(pictures.atlasPages(), 2u);
    // Drawn again from their new page, they look as they did.
    const Vec2 clock = h.find("Hotel/panel8").worldPosition();
    // The second canvas has not drawn the other places, so its pictures have never been repacked;
    // it serves as the reference for the first.
    Canvas fresh(h);
    for (Canvas* canvas : {&c, &fresh}) {
        for (int i = 0; i < 4; ++i) canvas->draw();
        // Finishes the pictures that are still being made at their drawn size, so that both
        // canvases are compared in the same state and not halfway.
        canvas->raw().renderer().pictures().collect(true);
        canvas->draw();
    }
    for (float dx : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f})
        for (float dy : {-3.0f, 0.0f, 3.0f}) {
            const Rgb a = c.at(clock + Vec2{dx, dy}), b = fresh.at(clock + Vec2{dx, dy});
            // Fifteen points across the place are compared without any tolerance: repacking may
            // not change a single value.
            EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << dx << ", " << dy;
        }
}

// Texture changes from one copy to the next, from the first copy of `first` to the last copy of `last`.
int bindsBetween(const std::vector<DrawnCopy>& copies, SDL_Texture* first, SDL_Texture* last) {
    auto from = std::find_if(copies.begin(), copies.end(), [&](const DrawnCopy& k) { return k.texture == first; });
    // The search runs from the back, and base() turns its hit into the position just after it, so
    // the loop below includes the last copy itself.
    auto to = std::find_if(copies.rbegin(), copies.rend(), [&](const DrawnCopy& k) { return k.texture == last; }).base();
    int binds = 0;
    // Starting with no texture makes the first copy count as a change: textures A, A, B, A give 3.
    SDL_Texture* bound = nullptr;
    for (auto it = from; it < to; ++it) {
        if (it->texture != bound) ++binds;
        bound = it->texture;
    }
    return binds;
}

TEST(Atlas, TheOpenGridDrawsFromTwoTexturesAndLooksAsItDidWithoutIt) {
    Harness h("RestaurantScene");
    h.advance(3);  // past the loading card
    h.press("characterButton");
    h.advance(0.6);
    std::vector<std::vector<SDL_Color>> frames;
    // Both rounds draw the same Harness, which is not advanced in between, so the scene stands
    // still and the two frames can be compared pixel by pixel.
    for (bool atlas : {false, true}) {
        Canvas c(h);
        PictureCache& pictures = c.raw().renderer().pictures();
        pictures.useAtlas(atlas);
        // The grid's characters are made at the size they are drawn once it has held a few frames.
        for (int i = 0; i < 4; ++i) c.draw();
        // Waits for the pictures made at their drawn size, so the recorded frame uses the final
        // ones.
        pictures.collect(true);
        std::vector<std::vector<DrawnCopy>> drawn;
        c.raw().renderer().recordFrames(&drawn);
        c.draw();
        // The recorder writes into drawn, which ends with this round, so it is switched off before
        // that.
        c.raw().renderer().recordFrames(nullptr);
        ASSERT_EQ(drawn.size(), 1u);
        const std::vector<DrawnCopy>& copies = drawn.front();
        // The grid's panel is drawn first and the frame of home8 last, so their textures mark the
        // stretch of copies in which changes are counted.
        const Picture* panel = pictures.get(h.find("grid").get<Image>()->sprite());
        const Picture* lastSlot = pictures.get(h.find("home8").get<Image>()->sprite());
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(lastSlot, nullptr);
        // The panel, then every slot frame and every character piece on it.
        const int binds = bindsBetween(copies, panel->texture, lastSlot->texture);
        // With the atlas the number must be exactly 2. Without it more than 20 are expected, which
        // shows that the scene is a real test of the atlas.
        if (atlas) EXPECT_EQ(binds, 2);
        else EXPECT_GT(binds, 20) << "the grid is what the atlas is for";
        std::vector<SDL_Color> pixels;
        // Row by row, so that index i means the same pixel in both frames, 1036800 of them in
        // each.
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1440; ++x) pixels.push_back(c.raw().pixel(x, y));
        frames.push_back(std::move(pixels));
    }
    int differ = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
        const SDL_Color a = frames[0][i], b = frames[1][i];
        // A difference of 2 in a channel is allowed; a pixel counts once, however many of its
        // channels are off.
        if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differ;
    }
    EXPECT_EQ(differ, 0) << "pixels that an atlas page drew otherwise";
}

TEST(SizedPictures, APictureThatStaysAtOneSizeIsMadeAtThatSizeAndOneThatChangesIsOnlyScaled) {
    Harness h("render_budget", fixtureContent());
    Canvas c(h);
    PictureCache& pictures = c.raw().renderer().pictures();
    // "a" is a 100 x 100 picture drawn at 100 reference pixels; at half the size it is scaled first.
    h.find("a").setLocalScale({0.5f, 0.5f});
    // A size has to hold for a few frames before a picture is made for it, so one draw would not
    // do.
    for (int i = 0; i < 4; ++i) c.draw();
    pictures.collect(true);
    // Half of 100 x 100 is 50 x 50, and the picture is looked up by exactly that size.
    const Picture* exact = pictures.sized({"square"}, {50, 50});
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->w, 50);
    EXPECT_EQ(exact->h, 50);
    c.draw();
    expectRgb(c.at({-3, 0}), {0x7E, 0xD6, 0xB0}, 2, "drawn from the picture made at its size");

    // "b" changes size every frame, as under a scale animation: no picture is made for it.
    for (int i = 0; i < 6; ++i) {
        // The scale runs from 0.5 to 0.75 in steps of 0.05, so no two frames in a row draw b at
        // the same size.
        h.find("b").setLocalScale({0.5f + 0.05f * static_cast<float>(i), 0.5f + 0.05f * static_cast<float>(i)});
        c.draw();
    }
    pictures.collect(true);
    EXPECT_EQ(pictures.sized({"anim_on"}, {54, 54}), nullptr);
    // Nothing may be waiting either; otherwise a picture for a size already gone could still turn
    // up later.
    EXPECT_EQ(pictures.pending(), 0u);
}

TEST(RenderOpaque, NoClearUnderAnOpaqueBackgroundYetBarsAndTurnedCornersAreRight) {
    Harness h("render_opaque", fixtureContent());
    // The game area stays 2:1, here 1440 x 720, so 360 pixels are left on each side: x 100 lies in
    // the left bar and x 2100 in the right one, which starts at 1800.
    Canvas c(h, {2160, 720});  // wider than 2:1: bars left and right
    // The surface is filled with magenta first, so any pixel that is neither cleared nor drawn
    // over shows up in a colour the scene does not have.
    SDL_FillRect(&c.raw().surface(), nullptr, SDL_MapRGB(c.raw().surface().format, 255, 0, 255));
    c.draw();
    expectRgb(c.atPixel(100, 360), kBlack, 0, "a letterbox bar is cleared");
    expectRgb(c.atPixel(2100, 10), kBlack, 0, "the other bar too");
    expectRgb(c.at({0, 3}), kGreen, 2, "the background covers the game area");
    expectRgb(c.at({-3, 0}), kRed, 2, "an opaque picture turned on it");
    // Inside the turned square's box but outside the square: its see-through corners blend.
    expectRgb(c.at({-3 + 0.9f, 0.9f}), kGreen, 2, "a turned picture's corners show what is under them");
    // About half of the green below remains, 127, and half of blue lies over it, 128. A picture
    // drawn as opaque because its file is opaque would leave no green.
    expectRgb(c.at({3, 0}), {0, 127, 128}, 3, "a tinted half see-through copy of an opaque picture blends");
}

TEST(RenderAlpha, FiveOf255OverBlackAgainstOpaque) {
    Harness h("render_alpha", fixtureContent());
    Canvas c(h);
    c.draw();
    // White at alpha 5 of 255 over black gives 5 in each channel, so a faint image has to be drawn
    // and not rounded away to nothing.
    struct Case {
        const char* object;
        Rgb want;
    } cases[] = {
        {"faint", {5, 5, 5}},          {"opaque", kWhite},           {"faintPicture", {5, 5, 5}},
        {"opaquePicture", kWhite},     {"tinted", {255, 122, 107}},  {"disabled", kBlack},
        // A disabled button, and a picture on it, greyed and half transparent.
        {"disabledButton", {100, 100, 100}}, {"disabledButton/label", {100, 100, 100}},
    };
    for (auto& k : cases) expectRgb(c.at(h.find(k.object).worldPosition()), k.want, 1, k.object);

    // The 100 x 200 picture kept in aspect inside a 288 x 144 box: 72 pixels wide, centred.
    const Vec2 kept = h.find("kept").worldPosition();
    // The 72 pixels are one world unit, half of it on each side of the centre: 0.4 is inside and
    // 0.7 outside, although the box itself reaches to 2.
    expectRgb(c.at(kept + Vec2{0.4f, 0}), kWhite, 1, "inside the kept aspect");
    expectRgb(c.at(kept + Vec2{0.7f, 0}), kBlack, 1, "the box beyond the picture's aspect");

    // The two images swap their alpha after a frame in which one was faint and the other opaque,
    // so nothing worked out for that frame may be used again.
    h.find("faint").get<Image>()->setAlpha(1);
    h.find("opaque").get<Image>()->setAlpha(5.0f / 255.0f);
    c.draw();
    expectRgb(c.at(h.find("faint").worldPosition()), kWhite, 1, "switched on");
    expectRgb(c.at(h.find("opaque").worldPosition()), {5, 5, 5}, 1, "switched off");
}

TEST(RenderFill, HorizontalFillShowsTheLeftPartClampedToZeroToOne) {
    Harness h("render_fill", fixtureContent());
    Canvas c(h);
    auto& bar = *h.find("bar").get<Image>();
    for (float amount : {-0.5f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        bar.setFill(amount);
        c.draw();
        // The expected share is clamped in the same way: -0.5 has to look like 0 and 2.0 like 1.
        const float shown = std::clamp(amount, 0.0f, 1.0f);
        for (float at : {0.05f, 0.45f, 0.55f, 0.95f}) {
            // At a fill of 0.5 the points at 0.05 and 0.45 are white, those at 0.55 and 0.95
            // black. The points keep away from the edge itself.
            const Rgb want = at < shown ? kWhite : kBlack;
            // The bar runs from x -4 to 4, so a share of 0.45 is read at x -0.4.
            expectRgb(c.at({-4 + 8 * at, 2}), want, 1,
                      "fill " + std::to_string(amount) + " at " + std::to_string(at) + " of the width");
        }
    }
    // A picture filled half way shows its left half.
    expectRgb(c.at({-3, 0}), kWhite, 1, "picture bar, left");
    expectRgb(c.at({3, 0}), kBlack, 1, "picture bar, right");
}

TEST(RenderFill, RadialFillRunsClockwiseFromTwelve) {
    Harness h("render_fill", fixtureContent());
    Canvas c(h);
    auto& dial = *h.find("dial").get<Image>();
    EXPECT_FLOAT_EQ(dial.fill(), 1.0f) << "1.5 in the scene file is clamped";
    const Vec2 centre{0, -3};
    // One point on the diagonal of each quarter, about one unit from the centre and far from the
    // edges of the quarter fills.
    const Vec2 topRight{0.7f, 0.7f}, bottomRight{0.7f, -0.7f}, bottomLeft{-0.7f, -0.7f}, topLeft{-0.7f, 0.7f};
    // The fill starts at the top and goes right: 0.25 lights the top right alone, 0.5 the whole
    // right half, and 0.75 leaves out only the top left.
    struct Case {
        float fill;
        bool tr, br, bl, tl;
    } cases[] = {
        {1.0f, true, true, true, true},  {0.25f, true, false, false, false}, {0.5f, true, true, false, false},
        {0.75f, true, true, true, false}, {0.0f, false, false, false, false},
    };
    for (auto& k : cases) {
        dial.setFill(k.fill);
        c.draw();
        const std::string f = "radial fill " + std::to_string(k.fill);
        expectRgb(c.at(centre + topRight), k.tr ? kWhite : kBlack, 1, f + ", top right");
        expectRgb(c.at(centre + bottomRight), k.br ? kWhite : kBlack, 1, f + ", bottom right");
        expectRgb(c.at(centre + bottomLeft), k.bl ? kWhite : kBlack, 1, f + ", bottom left");
        expectRgb(c.at(centre + topLeft), k.tl ? kWhite : kBlack, 1, f + ", top left");
    }
}

TEST(RenderLetterbox, SixteenByNineWindowGetsBarsAndInputFollows) {
    Harness h("render_order", fixtureContent());
    Canvas c(h, {1280, 720});
    c.draw();
    // Read after the draw, for the window size of this canvas: 1280 pixels of width at 2:1 give a
    // height of 640, and the 80 left over make two bars of 40.
    const Viewport vp = h->viewport();
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.y, 40);
    EXPECT_EQ(vp.w, 1280);
    EXPECT_EQ(vp.h, 640);
    expectRgb(c.atPixel(640, 20), kBlack, 0, "top bar");
    expectRgb(c.atPixel(640, 700), kBlack, 0, "bottom bar");
    expectRgb(c.atPixel(10, 60), kGrey, 1, "the game reaches the side edges");
    // The game's 10 units of height fill 640 pixels, so a unit is 64 pixels here and world (2, 0)
    // lies 128 to the right of the centre, at x 768.
    expectRgb(c.atPixel(640 + 2 * 64, 360), kBlue, 1, "world (2, 0) at its letterboxed place");
    // A tap at that screen point lands on the object drawn there.
    SceneObject* hit = h->events().hitTest(h->camera().screenToWorld({640 + 2 * 64, 360}, vp));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "blue");
}

TEST(RenderPictures, SvgGradientRunsFromRedToBlue) {
    Harness h("render_picture", fixtureContent());
    Canvas c(h);
    c.draw();
    // 400 x 100 at its native size, centred on (0, 2): x from 520 to 920 pixels, y around 216.
    const Rgb left = c.atPixel(525, 216), middle = c.atPixel(720, 216), right = c.atPixel(915, 216);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    EXPECT_NEAR(middle.r, 128, 20);
    EXPECT_NEAR(middle.b, 128, 20);
    // Higher than any channel can be, so the first sample always passes and sets the real limit.
    int lastRed = 256;
    for (int x = 525; x <= 915; x += 30) {
        const int red = c.atPixel(x, 216).r;
        EXPECT_LE(red, lastRed) << "red falls from left to right, at x " << x;
        lastRed = red;
    }
    // The picture is 100 pixels high, so it ends 50 above its middle; 52 is just outside.
    expectRgb(c.atPixel(720, 216 - 52), kBlack, 0, "nothing above the picture");

    // Mirrored or turned half round, the picture runs the other way.
    struct Turn {
        Vec2 scale;
        // The last case flips top and bottom and then turns by 180 degrees, which together swap
        // left and right only, so blue is on the left in all three.
        float rotation;
    } turns[] = {{{-1, 1}, 0}, {{1, 1}, 180}, {{1, -1}, 180}};
    for (auto& t : turns) {
        h.find("gradient").setLocalScale(t.scale);
        h.find("gradient").setLocalRotation(t.rotation);
        c.draw();
        const std::string how = "scale " + std::to_string(t.scale.x) + ", rotation " + std::to_string(t.rotation);
        EXPECT_GT(c.atPixel(525, 216).b, 240) << how;
        EXPECT_GT(c.atPixel(915, 216).r, 240) << how;
    }
}

TEST(RenderPictures, RasterisedAtTheDisplayScaleAndAgainOnResize) {
    Harness h("render_picture", fixtureContent());
    const SpriteId gradient{"render_gradient"};
    const Rect r = h.find("gradient").get<Image>()->localRect();
    // 400 pixels at 72 to a unit are about 5.56 units, known before anything is drawn.
    EXPECT_NEAR(r.size().x, 400 / kPixelsPerUnit, 1e-4) << "native size from the file";
    EXPECT_NEAR(r.size().y, 100 / kPixelsPerUnit, 1e-4);
    // The last window is square and checks that the game area counts, not the window: the area is
    // 1000 x 500.
    for (PixelSize size : {PixelSize{2880, 1440}, PixelSize{720, 360}, PixelSize{1000, 1000}}) {
        Canvas c(h, size);
        c.draw();
        const Picture* p = c.raw().renderer().pictures().get(gradient);
        ASSERT_NE(p, nullptr);
        // Heights of 1440, 360 and 500 give widths of 800, 200 and 278, the last rounded from
        // 277.8.
        EXPECT_EQ(p->w, static_cast<int>(std::lround(400 * h->viewport().h / 720))) << size.w << "x" << size.h;
        EXPECT_NEAR(p->h, 100 * h->viewport().h / 720, 1);
    }
}

TEST(RenderPictures, PngIsDrawnToo) {
    // The process number in the name keeps test runs at the same time out of each other's folders.
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "art");
    std::filesystem::create_directories(dir / "scenes");
    SurfacePtr red(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(red.get(), (dir / "art/dot.png").c_str()), 0);
    std::ofstream(dir / "scenes/png.json")
        << R"({"objects": [{"name": "dot", "components": [{"type": "Image", "sprite": "dot", "size": [144, 144]}]}]})";
    {
        // The inner block ends the Harness and the canvas before the folder they load from is
        // removed.
        Harness h("png", dir);
        EXPECT_NEAR(h.find("dot").get<Image>()->localRect().size().x, 2, 1e-4);
        Canvas c(h);
        c.draw();
        // The 8 pixels are drawn 144 wide, 18 times as large; this point lies 36 pixels from the
        // middle in both directions, well inside the square.
        expectRgb(c.at({0.5f, 0.5f}), kRed, 1, "the PNG, scaled up");
    }
    std::filesystem::remove_all(dir);
}

TEST(RenderText, AlignedInItsBoxAndRenderedOnceWhileUnchanged) {
    Harness h("render_picture", fixtureContent());
    Canvas c(h);
    c.draw();
    // Share of lit pixels in the left and right halves of a box 576 x 72 centred at `centre`.
    auto ink = [&](Vec2 centre) {
        int left = 0, right = 0;
        // The box is 8 x 1 units. The samples are 0.05 apart, or 3.6 pixels, and stop just short
        // of its edges; each lit one counts for the half that its x lies in.
        for (float x = -3.9f; x < 3.9f; x += 0.05f)
            for (float y = -0.45f; y < 0.45f; y += 0.05f)
                if (c.at(centre + Vec2{x, y}).g > 128) (x < 0 ? left : right)++;
        return std::pair{left, right};
    };
    const auto [lLeft, lRight] = ink({-5, -2});
    const auto [rLeft, rRight] = ink({5, -2});
    EXPECT_GT(lLeft, 20) << "left-aligned text shows";
    EXPECT_EQ(lRight, 0) << "and keeps to the left";
    EXPECT_GT(rRight, 20);
    EXPECT_EQ(rLeft, 0);

    auto& texts = c.raw().renderer().texts();
    // The count is taken after the first frame, since that one had to render the texts.
    const auto rendered = texts.renders();
    c.draw();
    EXPECT_EQ(texts.renders(), rendered) << "unchanged texts come from the cache";
    h.find("leftText").get<Text>()->setText("Bye");
    c.draw();
    // Only the changed text is rendered again, so the count goes up by one although two texts are
    // shown.
    EXPECT_EQ(texts.renders(), rendered + 1);
}

// The texts of a first frame are kept: the next start shows them, pixel for pixel, without opening SDL_ttf.
// A text first drawn later is rendered (and not kept), and a kept file that is damaged is rendered again.
TEST(RenderText, TheFirstFramesTextsAreKeptForTheNextStart) {
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-texts-" + std::to_string(::getpid()));
    // Files left by an earlier run would be taken as kept texts, and the first canvas would then
    // render none instead of two.
    std::filesystem::remove_all(dir);
    Harness h("render_picture", fixtureContent());
    // Returns the raw bytes of the whole surface, row by row with any padding, so two frames are
    // equal only if every pixel is. That holds for surfaces of the same size and format.
    auto frame = [&](OffscreenCanvas& c) {
        c.draw(h.engine());
        const SDL_Surface& s = c.surface();
        const auto* p = static_cast<const Uint8*>(s.pixels);
        return std::vector<Uint8>(p, p + static_cast<std::ptrdiff_t>(s.h) * s.pitch);
    };
    auto keptFiles = [&] {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
        return out;
    };
    // Has to be called before a canvas draws for the first time, as only the texts of that frame
    // are looked up and kept.
    auto keeping = [&](OffscreenCanvas& c) { c.renderer().texts().keepFirstFrame(dir); };

    OffscreenCanvas first({1440, 720}, h->assets(), h->log());
    keeping(first);
    const auto shown = frame(first);
    EXPECT_EQ(first.renderer().texts().renders(), 2u) << "one text at each alignment";
    ASSERT_EQ(keptFiles().size(), 2u);

    {
        OffscreenCanvas next({1440, 720}, h->assets(), h->log());
        keeping(next);
        // The vectors are compared inside EXPECT_TRUE, so a mismatch prints a single false and not
        // millions of bytes.
        EXPECT_TRUE(frame(next) == shown);
        EXPECT_EQ(next.renderer().texts().renders(), 0u);
        EXPECT_FALSE(next.renderer().texts().ttfOpened());
        h.find("leftText").get<Text>()->setText("Bye");
        frame(next);
        EXPECT_EQ(next.renderer().texts().renders(), 1u);
        EXPECT_TRUE(next.renderer().texts().ttfOpened());
        EXPECT_EQ(keptFiles().size(), 2u) << "only the first frame's texts are kept";
        // The text is put back, because the frame of the next canvas is compared with the one from
        // the start.
        h.find("leftText").get<Text>()->setText("Hello");
    }

    // Cuts one of the two files down to 40 bytes and leaves the other whole, so exactly one text
    // has to be rendered again below.
    std::filesystem::resize_file(keptFiles().front(), 40);
    OffscreenCanvas damaged({1440, 720}, h->assets(), h->log());
    keeping(damaged);
    EXPECT_TRUE(frame(damaged) == shown);
    EXPECT_EQ(damaged.renderer().texts().renders(), 1u);
    // The message is built only when the check fails, so front() is never called on an empty list.
    // A damaged file must not be reported as an error.
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    std::filesystem::remove_all(dir);
}

TEST(RenderParticles, DrawnWhereTheEffectIs) {
    Harness h("render_picture", fixtureContent());
    // One frame of the scene runs first, so the burst has its particle before anything is drawn.
    h.frame();
    Canvas c(h);
    c.draw();
    expectRgb(c.at({0, -3.5f}), kGreen, 1, "the burst's one particle");
    // The particle is still there, but its object is hidden, and the next draw has to leave it
    // out.
    h.find("spark").setActive(false);
    c.draw();
    expectRgb(c.at({0, -3.5f}), kBlack, 0, "a hidden effect shows nothing");
}

TEST(RenderPictures, UnreadablePictureRefusesTheScene) {
    struct Case {
        const char* scene;
        const char* reason;
    } cases[] = {
        {"render_broken", "no <svg> element"},
        {"render_truncated", "not a PNG file"},
    };
    for (auto& k : cases) {
        SetupOptions o;
        o.echoLog = false;
        o.contentDir = fixtureContent();
        // A bare engine is used so that the test itself makes the load that is meant to fail and
        // gets its errors.
        auto engine = makeEngine(EngineKind::Headless, o);
        const auto errors = engine->loadSceneNow(k.scene);
        ASSERT_EQ(errors.size(), 1u) << k.scene;
        // The message has to lead to the exact place in the scene file: the sprite of the first
        // component of the first object.
        EXPECT_NE(errors[0].find("/objects/0/components/0/sprite: picture"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("cannot be read"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(k.reason), std::string::npos) << errors[0];
        // The load is refused as a whole; no half-built scene stays behind.
        EXPECT_EQ(engine->scene(), nullptr);
    }
}

TEST(Screenshot, WritesTheFrameAsPng) {
    Harness h("render_order", fixtureContent());
    const auto file = std::filesystem::temp_directory_path() / ("hotel-shot-" + std::to_string(::getpid()) + ".png");
    std::ostringstream err;
    ASSERT_TRUE(writeScreenshot(h.engine(), file, err)) << err.str();
    // The file is read back with the image library, so it has to be a complete picture and not
    // just exist.
    SurfacePtr back(IMG_Load(file.c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 1440);
    EXPECT_EQ(back->h, 720);
    std::filesystem::remove(file);
    // A path that cannot be written gives false and a reason in the stream that was passed in, not
    // an exception.
    EXPECT_FALSE(writeScreenshot(h.engine(), "/nonexistent-folder/shot.png", err));
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace hotel::test
