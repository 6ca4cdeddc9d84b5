// Every picture of the game is readable and rasterises; gradients are written the way the rasteriser reads.
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "app/paths.h"
#include "platform/render/raster.h"

namespace hotel {
namespace {

std::vector<std::filesystem::path> gameArt() {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(contentDir() / "art"))
        if (e.is_regular_file() && (e.path().extension() == ".svg" || e.path().extension() == ".png"))
            out.push_back(e.path());
    return out;
}

TEST(GameArt, EveryPictureReadsAndRasterises) {
    const auto art = gameArt();
    ASSERT_FALSE(art.empty());
    for (auto& file : art) {
        std::string why;
        const auto info = readPictureInfo(file, why);
        ASSERT_TRUE(info) << file << ": " << why;
        EXPECT_TRUE(rasterisePicture(file, *info, 1, why)) << file << ": " << why;
    }
}

// SDL_image's SVG reader takes a bounding-box gradient's plain numbers as pixels, so "x2=1" squeezes the
// whole gradient into one pixel; percentages work.
TEST(GameArt, BoundingBoxGradientsUsePercentages) {
    const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
    const std::regex coordinate(R"(\s(x1|y1|x2|y2|cx|cy|fx|fy|r)\s*=\s*["']([^"']*)["'])");
    for (auto& file : gameArt()) {
        if (file.extension() != ".svg") continue;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string svg = text.str();
        for (std::sregex_iterator g(svg.begin(), svg.end(), gradient), end; g != end; ++g) {
            const std::string tag = g->str();
            if (tag.find("userSpaceOnUse") != std::string::npos) continue;
            for (std::sregex_iterator c(tag.begin(), tag.end(), coordinate); c != end; ++c) {
                const std::string value = (*c)[2];
                EXPECT_TRUE(value == "0" || (!value.empty() && value.back() == '%'))
                    << file.filename().string() << ": " << (*c)[1] << "=\"" << value << "\" needs a percentage";
            }
        }
    }
}

}  // namespace
}  // namespace hotel
