// The build's pixel cache: files that round-trip, stale or damaged ones ignored, and scaled pictures made
// in the background and kept in the user's cache.
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/render/offscreen.h"
#include "platform/render/pixel_file.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

class PixelCacheTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-pix-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static SurfacePtr filled(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        return s;
    }
    static std::uint64_t whiteHash() { return contentHash(fixtureContent() / "art/render_white.svg"); }
};

TEST_F(PixelCacheTest, FilesRoundTripAndStaleOrDamagedOnesAreIgnored) {
    auto green = filled(3, 2, 0, 255, 0);
    std::string why;
    ASSERT_TRUE(writePixelFile(dir / "a/g.pix", *green, 42, why)) << why;
    SurfacePtr back = readPixelFile(dir / "a/g.pix", 42);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 3);
    EXPECT_EQ(back->h, 2);
    EXPECT_EQ(static_cast<const Uint8*>(back->pixels)[1], 255) << "green of the first pixel";
    EXPECT_EQ(readPixelFile(dir / "a/g.pix", 43), nullptr) << "made from another source";
    EXPECT_EQ(readPixelFile(dir / "missing.pix", 42), nullptr);

    std::ifstream in(dir / "a/g.pix", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(dir / "cut.pix", std::ios::binary) << bytes.substr(0, bytes.size() - 1);
    EXPECT_EQ(readPixelFile(dir / "cut.pix", 42), nullptr) << "cut short";
    std::string bad = bytes;
    bad[0] = 'X';
    std::ofstream(dir / "bad.pix", std::ios::binary) << bad;
    EXPECT_EQ(readPixelFile(dir / "bad.pix", 42), nullptr) << "not a pixel file";
    EXPECT_NE(contentHash(fixtureContent() / "art/render_white.svg"), contentHash(fixtureContent() / "art/render_tall.svg"));
}

TEST_F(PixelCacheTest, ReferenceScaleComesFromTheBuildCacheWhenItMatches) {
    Harness h("render_alpha", fixtureContent());
    // Green pixels filed under the white square's id: drawn green only while the hash matches.
    for (std::uint64_t hash : {whiteHash(), whiteHash() + 1}) {
        std::string why;
        ASSERT_TRUE(writePixelFile(dir / "build/render_white.pix", *filled(72, 72, 0, 255, 0), hash, why));
        OffscreenCanvas canvas({1440, 720}, h->assets(), h->log(), {dir / "build", dir / "user"});
        canvas.draw(h.engine());
        const Vec2 at = h->camera().worldToScreen(h.find("opaquePicture").worldPosition(), h->viewport());
        const SDL_Color c = canvas.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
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
        OffscreenCanvas canvas({2880, 1440}, h->assets(), h->log(), {dir / "build", dir / "user"});
        canvas.draw(h.engine());
        auto& pictures = canvas.renderer().pictures();
        const Picture* first = pictures.get(white);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->w, 72) << "the cached picture is shown scaled at once";
        EXPECT_GE(pictures.pending(), 1u);
        pictures.collect(true);
        EXPECT_EQ(pictures.pending(), 0u);
        EXPECT_EQ(pictures.get(white)->w, 144) << "then the one made at this scale";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "user"), {}), 1) << "the scaled picture is kept";
    OffscreenCanvas again({2880, 1440}, h->assets(), h->log(), {dir / "build", dir / "user"});
    again.draw(h.engine());
    EXPECT_EQ(again.renderer().pictures().pending(), 0u) << "a later run finds them";
    EXPECT_EQ(again.renderer().pictures().get(white)->w, 144);
}

}  // namespace
}  // namespace hotel::test
