// The build's pixel cache: files that round-trip, stale or damaged ones ignored, and scaled pictures made
// in the background and kept in the user's cache.
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/assets.h"
#include "platform/render/game_window.h"
#include "platform/render/offscreen.h"
#include "platform/render/pixel_file.h"
#include "platform/render/renderer.h"
#include "platform/services/log.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Writes pixel files of known colours under the ids of the fixture pictures, then looks at what
// the cache and the renderer make of them. The colours differ from the real art, so a drawn pixel
// tells whether it came from the cache file or from the picture itself. Each file carries the hash
// of its source, and it counts only while that hash matches. The tests use `dir/build` for files
// made beforehand and `dir/user` for those the program makes while running, both inside a
// directory that lives for one test.
class PixelCacheTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time apart. Within one program the
    // tests follow each other and TearDown empties the place for the next.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-pix-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // SDL_FillRect stores the mapped value without blending, so the given alpha ends up in the
    // pixels as it is.
    static SurfacePtr filled(int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, g, b, a));
        return s;
    }
    // The key under which a file for render_white counts as fresh; adding 1 to it makes a stale
    // one.
    static std::uint64_t whiteHash() { return contentHash(fixtureContent() / "art/render_white.svg"); }
};

TEST_F(PixelCacheTest, FilesRoundTripAndStaleOrDamagedOnesAreIgnored) {
    auto green = filled(3, 2, 0, 255, 0);
    std::string why;
    // The folder `a` does not exist yet, so the writer has to make it.
    ASSERT_TRUE(writePixelFile(dir / "a/g.pix", *green, 42, why)) << why;
    SurfacePtr back = readPixelFile(dir / "a/g.pix", 42);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 3);
    EXPECT_EQ(back->h, 2);
    EXPECT_EQ(back->format->format, kPixelFileFormat);
    EXPECT_EQ(static_cast<const Uint32*>(back->pixels)[0], 0xff00ff00u) << "opaque green, as 0xAARRGGBB";
    EXPECT_EQ(readPixelFile(dir / "a/g.pix", 43), nullptr) << "made from another source";
    EXPECT_EQ(readPixelFile(dir / "missing.pix", 42), nullptr);

    std::ifstream in(dir / "a/g.pix", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // A single missing byte at the end must be enough for the file to be refused.
    std::ofstream(dir / "cut.pix", std::ios::binary) << bytes.substr(0, bytes.size() - 1);
    EXPECT_EQ(readPixelFile(dir / "cut.pix", 42), nullptr) << "cut short";
    std::string bad = bytes;
    bad[0] = 'X';
    std::ofstream(dir / "bad.pix", std::ios::binary) << bad;
    EXPECT_EQ(readPixelFile(dir / "bad.pix", 42), nullptr) << "not a pixel file";
    EXPECT_NE(contentHash(fixtureContent() / "art/render_white.svg"), contentHash(fixtureContent() / "art/render_tall.svg"));
}

TEST_F(PixelCacheTest, ReferenceScaleComesFromTheBuildCacheWhenItMatches) {
    // On the second pass the same file is written again with a hash that is off by one. Each pass
    // makes its own canvas, so no picture is carried over from the pass before.
    Harness h("render_alpha", fixtureContent());
    // Green pixels filed under the white square's id: drawn green only while the hash matches.
    for (std::uint64_t hash : {whiteHash(), whiteHash() + 1}) {
        std::string why;
        ASSERT_TRUE(writePixelFile(dir / "build/render_white.pix", *filled(72, 72, 0, 255, 0), hash, why));
        OffscreenCanvas canvas({1440, 720}, h->assets(), h->log(), {dir / "build", dir / "user"});
        canvas.draw(h.engine());
        const Vec2 at = h->camera().worldToScreen(h.find("opaquePicture").worldPosition(), h->viewport());
        const SDL_Color c = canvas.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        // Red is the channel that tells the two apart: green is (0, 255, 0) and white (255, 255,
        // 255), so their green values are equal.
        EXPECT_EQ(c.r, hash == whiteHash() ? 0 : 255) << "green from a matching cache file, else the picture itself";
        EXPECT_EQ(canvas.renderer().pictures().pending(), 0u);
    }
}

TEST_F(PixelCacheTest, OtherScalesAreMadeInTheBackgroundAndKept) {
    Harness h("render_alpha", fixtureContent());
    std::string why;
    ASSERT_TRUE(writePixelFile(dir / "build/render_white.pix", *filled(72, 72, 0, 255, 0), whiteHash(), why));
    const SpriteId white{"render_white"};
    {
        // Twice the 1440 by 720 of the test above, so the 72 pixel picture is wanted at 2 x 72 =
        // 144.
        OffscreenCanvas canvas({2880, 1440}, h->assets(), h->log(), {dir / "build", dir / "user"});
        canvas.draw(h.engine());
        auto& pictures = canvas.renderer().pictures();
        // Asked for before collect(), while the picture at the new scale is still pending, so the
        // stored one has to stand in for it.
        const Picture* first = pictures.get(white);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->w, 72) << "the cached picture is shown scaled at once";
        EXPECT_GE(pictures.pending(), 1u);
        // Passing true waits for the background work; afterwards the picture is asked for again,
        // as the answer may have changed.
        pictures.collect(true);
        EXPECT_EQ(pictures.pending(), 0u);
        EXPECT_EQ(pictures.get(white)->w, 144) << "then the one made at this scale";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "user"), {}), 1) << "the scaled picture is kept";
    // A new canvas with the same folders stands in for a later run: its own cache starts without
    // the pictures of the first, which went at the end of the block above.
    OffscreenCanvas again({2880, 1440}, h->assets(), h->log(), {dir / "build", dir / "user"});
    again.draw(h.engine());
    EXPECT_EQ(again.renderer().pictures().pending(), 0u) << "a later run finds them";
    EXPECT_EQ(again.renderer().pictures().get(white)->w, 144);
}

// Pictures read from the pixel cache are kept in the format of what they are drawn into: an opaque one in
// exactly the target's (its copies are plain row copies), one with see-through pixels in the target's
// layout with alpha. Read in bands straight into the texture, big and small (atlas) pictures alike.
TEST_F(PixelCacheTest, PicturesAreKeptInTheTargetsOwnFormat) {
    Harness h("render_alpha", fixtureContent());
    std::string why;
    // 400 x 300 does not fit an atlas page; the half see-through one does.
    ASSERT_TRUE(writePixelFile(dir / "build/render_white.pix", *filled(400, 300, 0, 255, 0), whiteHash(), why));
    ASSERT_TRUE(writePixelFile(dir / "build/render_tall.pix", *filled(100, 200, 0, 0, 255, 128),
                               contentHash(fixtureContent() / "art/render_tall.svg"), why));
    // SDL's own software renderer, drawing into the window's pixels: nothing of GL is loaded.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Both hints have to be set before the window and its renderer are made, since SDL looks at
    // them at that point.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SdlVideo video;
    ASSERT_TRUE(video.ok()) << SDL_GetError();
    auto window = GameWindow::open("formats", false, why);
    // A machine that cannot open such a window skips the test instead of failing it.
    if (!window) GTEST_SKIP() << "no offscreen window here: " << why;
    OffscreenCanvas canvas({1440, 720}, h->assets(), h->log(), {dir / "build", {}});
    Renderer inWindow(window->renderer(), h->assets(), h->log(), {dir / "build", {}});
    // The formats are asked of SDL and the canvas, not written down, so the test holds whatever
    // format the window gets. The caches are held by reference and belong to the two renderers
    // above, which outlive this list.
    struct Target {
        const char* name;
        PictureCache& pictures;
        Uint32 format;
    } targets[] = {{"window", inWindow.pictures(), SDL_GetWindowPixelFormat(&window->window())},
                   {"canvas", canvas.renderer().pictures(), canvas.surface().format->format}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        // Nothing has been drawn yet, so the scale is set by hand before the first picture is
        // asked for.
        t.pictures.setScale(1);
        const Picture* opaque = t.pictures.get(SpriteId{"render_white"});
        const Picture* faint = t.pictures.get(SpriteId{"render_tall"});
        ASSERT_TRUE(opaque && faint);
        EXPECT_TRUE(opaque->opaque);
        EXPECT_FALSE(faint->opaque);
        EXPECT_FALSE(opaque->shared);
        EXPECT_TRUE(faint->shared) << "small enough for an atlas page";
        Uint32 got = 0;
        SDL_QueryTexture(opaque->texture, &got, nullptr, nullptr, nullptr);
        // Comparing names makes a failure readable, and the std::string makes it a comparison of
        // text, not of pointers.
        EXPECT_EQ(SDL_GetPixelFormatName(got), std::string(SDL_GetPixelFormatName(t.format)));
        SDL_QueryTexture(faint->texture, &got, nullptr, nullptr, nullptr);
        EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(got)) << SDL_GetPixelFormatName(got);
        int bpp = 0;
        Uint32 r[4]{}, w[4]{};
        SDL_PixelFormatEnumToMasks(got, &bpp, &r[0], &r[1], &r[2], &r[3]);
        SDL_PixelFormatEnumToMasks(t.format, &bpp, &w[0], &w[1], &w[2], &w[3]);
        // Alpha, the fourth mask, is left out because a target may have none: XRGB8888 and
        // ARGB8888 differ there but share the red, green and blue masks.
        EXPECT_TRUE(r[0] == w[0] && r[1] == w[1] && r[2] == w[2]) << "the target's colour layout";
    }
    canvas.draw(h.engine());
    auto at = [&](const char* object) {
        const Vec2 p = h->camera().worldToScreen(h.find(object).worldPosition(), h->viewport());
        return canvas.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const SDL_Color green = at("opaquePicture");
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.r, 0);
    const SDL_Color blue = at("kept");
    // Blue 255 at alpha 128 gives 255 x 128 / 255 = 128, and the black behind adds nothing; the 2
    // leaves room for rounding.
    EXPECT_NEAR(blue.b, 128, 2) << "half see-through blue over black";
    EXPECT_EQ(blue.r, 0);
}

}  // namespace
}  // namespace hotel::test
