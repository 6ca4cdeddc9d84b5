// artcache: rasterises one SVG picture at the reference scale into the build's pixel cache.
#include <iostream>

#include "platform/render/pixel_file.h"
#include "platform/render/raster.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: artcache PICTURE.svg OUT.pix\n";
        return 2;
    }
    const std::filesystem::path in = argv[1], out = argv[2];
    std::string why;
    const auto info = hotel::readPictureInfo(in, why);
    hotel::SurfacePtr pixels = info ? hotel::rasterisePicture(in, *info, 1, why) : nullptr;
    if (!pixels || !hotel::writePixelFile(out, *pixels, hotel::contentHash(in), why)) {
        std::cerr << in.string() << ": " << why << "\n";
        return 1;
    }
    return 0;
}
