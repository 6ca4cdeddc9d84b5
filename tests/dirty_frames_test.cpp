// Drawing only what changed gives the same pixels as drawing whole frames: a scripted minute of play in
// the hotel, drawn both ways into two surfaces that keep their pixels between frames, compared pixel for
// pixel at every drawn frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/script.h"
#include "app/script_player.h"
#include "platform/ads/toast_display.h"
#include "platform/animation/animation_player.h"
#include "platform/core/assets.h"
#include "platform/physics/collider.h"
#include "platform/render/draw_list.h"
#include "platform/render/offscreen.h"
#include "platform/render/sdl_handles.h"
#include "platform/services/log.h"
#include "support/harness.h"
#include "support/walk.h"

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
    // A layer over the game that comes and goes while the lamp swings: a toast over the reception.
    auto& toasts = h->addModule(std::make_unique<ToastDisplay>(h.engine()));
    const Script script = parseScript(kPlay, "play");
    ScriptPlayer player(script);
    constexpr int kDrawEvery = 3;  // 20 frames a second: the window draws when something changed
    int frames = 0, drawn = 0, partial = 0;
    long long area = 0;
    while (!player.ended()) {
        player.playFrame(h.engine());
        if (frames == 300) toasts.show("A toast over the lamp");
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
    // The swinging lamp's angles come round again: each turned picture kept is drawn again many times.
    const TurnedPictures& turned = changed.renderer().turnedPictures();
    EXPECT_GT(turned.reused(), 3 * turned.kept()) << turned.kept() << " kept";
    EXPECT_LE(turned.bytes(), TurnedPictures::kBudgetBytes);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The hotel drawn as the window draws it: in place, its turned pictures kept, a frame every 1/60 s.
struct InPlace {
    Harness h{"RestaurantScene"};
    OffscreenCanvas canvas{{1440, 720}, h->assets(), h->log(), gamePictureSources()};
    Renderer& renderer = canvas.renderer();
    const TurnedPictures& turned = renderer.turnedPictures();
    std::size_t made = 0;  // pictures made on workers and taken in

    InPlace() { renderer.setTurnedPictures(true); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h->step(1.0 / 60);
            if (renderer.finishPictures()) ++made;
            renderer.drawChanged(h.engine());
        }
    }
    void play(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
};

// A picture made at its drawn size while the lamp swings (the fish bowl, grown) leaves the lamp's turned
// pictures kept: a texture is never drawn into again where a picture was, so a turned copy goes stale only
// when its texture goes, and then it goes too.
TEST(DirtyFrames, APictureMadeWhileTheLampSwingsLeavesItsTurnedPicturesKept) {
    InPlace w;
    ASSERT_TRUE(w.canvas.ok()) << w.canvas.error();
    w.renderer.setTextureBudget(16u << 20);
    w.play(6);  // past the loading card, and the lamp's whole swing met
    const std::uint64_t turned = w.turned.made();
    ASSERT_GT(turned, 10u);
    w.made = 0;
    w.h.find("fishBowl").setLocalScale({1.25f, 1.25f});
    w.play(4);
    EXPECT_GE(w.made, 1u) << "the grown bowl is made at the size it is drawn";
    EXPECT_LE(w.turned.made() - turned, 2u);
    EXPECT_TRUE(w.h.errors().empty()) << w.h.errors().front();
}

// A turned picture is kept for the angles it comes back to: a thing turned once through angles it does not
// meet again (a guest tumbling past) keeps none of them, one that rocks to and fro through them keeps them
// once its swing is known, and a picture drawn upright again keeps none a few seconds later, while the
// lamp's swing keeps its angles.
TEST(DirtyFrames, TurnedPicturesAreKeptOnlyForAnglesThatComeRoundAgain) {
    InPlace w;
    ASSERT_TRUE(w.canvas.ok()) << w.canvas.error();
    w.play(10);  // past the loading card, and the lamp's swing met twice over
    const std::size_t lamp = w.turned.bytes();
    ASSERT_GT(lamp, 0u);

    SceneObject& bowl = w.h.find("fishBowl");
    auto turn = [&](int from, int to) {
        for (int angle = from; angle != to; angle += from < to ? 1 : -1) {
            bowl.setLocalRotation(static_cast<float>(angle));
            w.frames(1);
        }
    };
    const std::uint64_t made = w.turned.made();
    turn(1, 9);
    EXPECT_GE(w.turned.made() - made, 8u) << "each angle is turned for its own copy (the fish's too)";
    EXPECT_EQ(w.turned.bytes(), lamp) << "and none is kept";
    // Rocked to and fro, its swing becomes known, and the angles it comes back to are kept.
    for (int i = 0; i < 8; ++i) {
        turn(8, 0);
        turn(1, 9);
    }
    EXPECT_GT(w.turned.bytes(), lamp) << "angles come back to are kept";
    const std::uint64_t reused = w.turned.reused();
    turn(7, 0);
    EXPECT_GE(w.turned.reused() - reused, 7u) << "and drawn from then on without turning";
    const std::size_t withBowl = w.turned.bytes();

    bowl.setLocalRotation(0);
    w.play(5);  // a frame walks everything now and then
    // The lamp may come back to an angle or two more meanwhile, each far smaller than the bowl's seven.
    EXPECT_LT(w.turned.bytes(), withBowl - (withBowl - lamp) / 2) << "the bowl upright keeps none";
    EXPECT_GE(w.turned.bytes(), lamp) << "the lamp keeps its swing";
    EXPECT_TRUE(w.h.errors().empty()) << w.h.errors().front();
}

// The pool's ride rocks its rider through more turned copies than the budget holds: kept, they would push
// one another out before they came round again. So none is kept while the ride rocks, and the lamp's
// swing, which fits, was kept before.
TEST(DirtyFrames, ARideWhoseSwingDoesNotFitTheBudgetKeepsNoTurnedPictures) {
    InPlace w;
    ASSERT_TRUE(w.canvas.ok()) << w.canvas.error();
    w.play(kHotelLoading + 3);
    ASSERT_GT(w.turned.bytes(), std::size_t{1} << 20) << "the lamp's swing";

    walkTo(w.h, Place::Pool);
    w.h.press("characterButton");
    w.play(0.5);
    const auto seat = w.h.find("pirate").get<Collider>()->worldBounds();
    ASSERT_TRUE(seat);
    w.h.dragTo("girl2", toReference({seat->centre().x, seat->max.y + 1.9f}), 0.3);
    w.play(1);
    ASSERT_EQ(w.h.find("pirate").get<AnimationPlayer>()->lastState(), "pirate") << "the ride rocks";
    w.h.press("characterButton");  // the grid closed: its guests' scaled pictures go too
    std::size_t most = 0;
    const std::uint64_t made = w.turned.made();
    for (int second = 0; second < 6; ++second) {
        w.play(1);
        if (second >= 2) most = std::max(most, w.turned.bytes());
    }
    EXPECT_GT(w.turned.made() - made, 100u) << "turned on every frame it rocks";
    EXPECT_LT(most, std::size_t{1} << 20) << "and none of it kept";
    EXPECT_TRUE(w.h.errors().empty()) << w.h.errors().front();
}

// The swinging lamp redraws where its turned pictures are not clear, its cord and its shade, not the clear
// corners of their bounds: most of the rectangle a turned picture spans is the space beside the cord.
TEST(DirtyFrames, ASwingingLampRedrawsItsCordAndShadeNotTheClearSpaceBesideThem) {
    Harness h("RestaurantScene");
    OffscreenCanvas canvas({1440, 720}, h->assets(), h->log(), gamePictureSources());
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    Renderer& renderer = canvas.renderer();
    renderer.setTurnedPictures(true);
    auto frame = [&] {
        h->step(1.0 / 50);
        renderer.finishPictures();
        const auto rects = renderer.drawChanged(h.engine());
        SDL_RenderFlush(&renderer.sdl());
        return rects;
    };
    for (int i = 0; i < 6 * 50; ++i) frame();  // past the loading card, and the lamp's whole swing met
    std::vector<std::vector<DrawnCopy>> recorded;
    renderer.recordFrames(&recorded);
    long long bounds = 0, drawn = 0;
    for (int i = 0; i < 50; ++i) {
        const auto rects = frame();
        // The lamp is the biggest thing turned (a sign on the wall hangs a little askew).
        DrawList lamp;
        for (const DrawnCopy& c : recorded.back())
            if (c.angle != 0 && (lamp.ops().empty() || c.dst.w * c.dst.h > lamp.ops().front().dst.w * lamp.ops().front().dst.h)) {
                DrawOp op;
                static_cast<DrawnCopy&>(op) = c;
                lamp.clear();
                lamp.add(op);
            }
        ASSERT_EQ(lamp.ops().size(), 1u);
        const SDL_Rect& around = lamp.ops().front().bounds;
        bounds += areaOf({around});
        for (const SDL_Rect& r : rects) {
            SDL_Rect part;
            if (SDL_IntersectRect(&r, &around, &part)) drawn += areaOf({part});
        }
    }
    renderer.recordFrames(nullptr);
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, bounds * 2 / 3) << drawn << " of " << bounds << " pixels of the lamp's bounds redrawn";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// SDL's software renderer draws an upright copy and a fill at the whole pixels their rectangle truncates
// to: a frame that differs from the one shown only in such fractions (a pulsing arrow between two whole
// sizes) is not drawn again, and one a pixel off is.
struct Truncated {
    const char* name;
    bool fill;
    SDL_BlendMode blend;
    SDL_ScaleMode scale;
    SDL_Color color;
    SDL_FRect at, alike, pixelOff;
};

class DrawnAlike : public ::testing::TestWithParam<Truncated> {};

TEST_P(DrawnAlike, FractionsThatTruncateAlikeNeedNoRedrawAndAPixelOffDoes) {
    const Truncated& c = GetParam();
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    RendererPtr sdl(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(sdl);
    // A picture with every pixel different and some see-through, so that any shift or scale shows.
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                SDL_MapRGBA(picture->format, static_cast<Uint8>(x * 16), static_cast<Uint8>(y * 16),
                            static_cast<Uint8>(255 - x * 8), static_cast<Uint8>((x + y) % 3 ? 255 : 96));
    TexturePtr texture(SDL_CreateTextureFromSurface(sdl.get(), picture.get()));
    ASSERT_TRUE(texture);
    auto opAt = [&](const SDL_FRect& dst) {
        DrawOp op;
        op.kind = c.fill ? DrawOp::Kind::Fill : DrawOp::Kind::Copy;
        op.texture = c.fill ? nullptr : texture.get();
        op.dst = dst;
        op.color = c.color;
        op.blend = c.blend;
        op.scale = c.scale;
        DrawList list;
        list.add(op);
        return list;
    };
    auto drawn = [&](const SDL_FRect& dst) {
        SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl.get(), 40, 80, 120, 255);
        SDL_RenderClear(sdl.get());
        if (c.fill) {
            SDL_SetRenderDrawBlendMode(sdl.get(), c.blend);
            SDL_SetRenderDrawColor(sdl.get(), c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(sdl.get(), &dst);
        } else {
            SDL_SetTextureColorMod(texture.get(), c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(texture.get(), c.color.a);
            SDL_SetTextureBlendMode(texture.get(), c.blend);
            SDL_SetTextureScaleMode(texture.get(), c.scale);
            SDL_RenderCopyF(sdl.get(), texture.get(), nullptr, &dst);
        }
        SDL_RenderFlush(sdl.get());
        const auto* p = static_cast<const Uint32*>(target->pixels);
        return std::vector<Uint32>(p, p + target->h * target->pitch / 4);
    };
    const SDL_Rect area{0, 0, 64, 64};
    EXPECT_EQ(drawn(c.at), drawn(c.alike));
    EXPECT_TRUE(DrawList::changes(opAt(c.at), opAt(c.alike), area).empty());
    EXPECT_NE(drawn(c.at), drawn(c.pixelOff));
    EXPECT_FALSE(DrawList::changes(opAt(c.at), opAt(c.pixelOff), area).empty());
}

constexpr SDL_Color kPlain{255, 255, 255, 255};
INSTANTIATE_TEST_SUITE_P(
    Copies, DrawnAlike,
    ::testing::Values(
        Truncated{"opaque", false, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, kPlain, {10.2f, 12.7f, 16.4f, 16.9f},
                  {10.9f, 12.1f, 16.99f, 16.0f}, {11.0f, 12.7f, 16.4f, 16.9f}},
        Truncated{"blended", false, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, kPlain, {10.2f, 12.7f, 16.4f, 16.9f},
                  {10.6f, 12.3f, 16.8f, 16.2f}, {10.2f, 11.9f, 16.4f, 16.9f}},
        Truncated{"scaled", false, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear, kPlain, {5.5f, 6.25f, 30.1f, 22.8f},
                  {5.9f, 6.75f, 30.7f, 22.3f}, {5.5f, 6.25f, 31.0f, 22.8f}},
        Truncated{"tinted", false, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear, {200, 120, 90, 160},
                  {7.1f, 3.3f, 24.2f, 40.6f}, {7.8f, 3.9f, 24.9f, 40.1f}, {7.1f, 3.3f, 24.2f, 41.6f}},
        Truncated{"fill", true, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear, {30, 200, 90, 128},
                  {3.3f, 4.4f, 20.5f, 9.5f}, {3.8f, 4.0f, 20.9f, 9.1f}, {4.3f, 4.4f, 20.5f, 9.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hotel::test
