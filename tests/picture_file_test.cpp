// What picture headers tell before anything is rasterised: sizes, and why a file cannot be read.
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/assets.h"
#include "platform/scene_io/picture_file.h"

namespace hotel {
namespace {

// Each test writes small files into a temporary directory named after the process id, reads them
// back through the functions under test, and removes the directory at the end. The first runs a
// table of SVG and PNG files through readPictureInfo and pictureProblem, which have to agree about
// every file. The second shows that nativeSizeLookup remembers an answer even after the file
// behind it has changed.
std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST(PictureFile, ReadsSizesAndRefusesWhatIsNotAPicture) {
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-pic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The length 24 is given because the bytes hold zeros, at which a plain C string would end.
    // They are the 8 byte signature, a 4 byte chunk length, IHDR, then width and height, high byte
    // first: 0 0 1 0 is 256 and 0 0 0 0x40 is 64.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\1\0\0\0\0\x40", 24);
    // A null `why` marks a file that must be readable. The last two rows pin the element limit
    // from both sides: 4000 <g/> and the root make 4001 and are refused, 3999 and the root make
    // 4000 and pass.
    struct Case {
        const char* file;
        std::string content;
        Vec2 size;         // when readable
        const char* why;  // else a part of the reason
    } cases[] = {
        {"plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="240"></svg>)", {160, 240}, nullptr},
        {"px.svg", R"(<?xml version="1.0"?><!-- art --><svg width='10px' height='20px'/>)", {10, 20}, nullptr},
        {"box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 150"></svg>)", {300, 150}, nullptr},
        {"boxcomma.svg", R"(<svg viewBox="0,0,30,15" width="100%"></svg>)", {30, 15}, nullptr},
        {"stroke.svg", R"(<svg stroke-width="4" viewBox="0 0 8 4"></svg>)", {8, 4}, nullptr},
        {"nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", {}, "neither width and height"},
        {"zero.svg", R"(<svg width="0" height="10"></svg>)", {}, "not a positive"},
        {"cut.svg", R"(<svg width="10" height)", {}, "cut off"},
        {"text.svg", "hello", {}, "no <svg> element"},
        {"svgz.svg", "<svgfoo width=\"1\" height=\"1\">", {}, "no <svg> element"},
        {"empty.svg", "", {}, "is empty"},
        {"ok.png", png, {256, 64}, nullptr},
        {"short.png", png.substr(0, 20), {}, "not a PNG"},
        {"svg.png", R"(<svg width="1" height="1"/>)", {}, "not a PNG"},
        {"huge.svg", R"(<svg width="1e400" height="10" viewBox="0 0 10 10"></svg>)", {}, "width is not a number of pixels"},
        {"wide.svg", R"(<svg width="4097" height="10"></svg>)", {}, "up to 4096"},
        {"stops.svg", "<svg width=\"10\" height=\"10\"><linearGradient>" + repeat("<stop offset=\"0\"/>", 257) +
                          "</linearGradient></svg>", {}, "257 gradient stops, more than the 256"},
        {"crowd.svg", "<svg width=\"10\" height=\"10\">" + repeat("<g/>", 4000) + "</svg>", {}, "4001 elements"},
        {"busy.svg", "<svg width=\"10\" height=\"10\">" + repeat("<g/>", 3999) + "</svg>", {10, 10}, nullptr},
    };
    for (auto& k : cases) {
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // it is read.
        std::ofstream(dir / k.file, std::ios::binary) << k.content;
        std::string why;
        const auto info = readPictureInfo(dir / k.file, why);
        if (k.why) {
            EXPECT_FALSE(info) << k.file;
            EXPECT_NE(why.find(k.why), std::string::npos) << k.file << ": " << why;
            // The table holds only a part of the reason, but both functions must give the same
            // whole text.
            EXPECT_EQ(pictureProblem(dir / k.file), why);
        } else {
            ASSERT_TRUE(info) << k.file << ": " << why;
            EXPECT_EQ(info->size, k.size) << k.file;
            EXPECT_TRUE(pictureProblem(dir / k.file).empty());
        }
    }
    std::string why;
    EXPECT_FALSE(readPictureInfo(dir / "missing.svg", why));
    EXPECT_EQ(why, "cannot be read: it is not there");
    // /dev/zero never comes to an end, so the refusal has to come from the kind of file, not from
    // reading it through.
    std::filesystem::create_symlink("/dev/zero", dir / "endless.svg");
    EXPECT_FALSE(readPictureInfo(dir / "endless.svg", why));
    EXPECT_EQ(why, "cannot be read: it is a character device, not a plain file");
    // This removes the link itself and leaves the device it points to alone.
    std::filesystem::remove_all(dir);
}

TEST(PictureFile, NativeSizeLookupReadsEachIdOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-pic2-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.svg") << R"(<svg width="40" height="20"/>)";
    const AssetCatalog assets({dir}, {});
    auto lookup = nativeSizeLookup(assets);
    EXPECT_EQ(lookup({"a"}), (Vec2{40, 20}));
    // The same file now says 1 by 1, so an answer of 40 by 20 can only be the remembered one.
    std::ofstream(dir / "a.svg") << R"(<svg width="1" height="1"/>)";
    EXPECT_EQ(lookup({"a"}), (Vec2{40, 20})) << "a picture's size is read once per run";
    EXPECT_EQ(lookup({"missing"}), (Vec2{100, 100}));
    // An empty id gets the same 100 by 100 fallback as an id with no file.
    EXPECT_EQ(lookup({}), (Vec2{100, 100}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hotel
