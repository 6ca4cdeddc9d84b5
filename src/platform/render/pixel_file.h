// The build's picture cache: one file per picture with the hash of the file it was made from, whether every
// pixel is opaque, and its raw pixels as 32-bit words 0xAARRGGBB (the layout of most desktop windows), so
// that a run reads pixels straight into a texture instead of rasterising SVG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/render/sdl_handles.h"
#include "platform/services/guarded_read.h"

namespace hotel {

inline constexpr Uint32 kPixelFileFormat = SDL_PIXELFORMAT_ARGB8888;

// Whether every pixel of a surface has full alpha (a surface without alpha is opaque).
bool isOpaque(SDL_Surface& pixels);

// 64-bit FNV-1a of a file's bytes; 0 when it cannot be read.
std::uint64_t contentHash(const std::filesystem::path& file);
// The same of bytes read already (never 0).
std::uint64_t bytesHash(std::string_view bytes);

// Writes the pixels (any format) with the hash of their source.
bool writePixelFile(const std::filesystem::path& out, SDL_Surface& pixels, std::uint64_t sourceHash, std::string& why);

// A pixel file opened and checked (made from this source, of the size its header says), its rows read on
// demand straight to where they go. Anything wrong with it is a miss: the picture is made from its source.
class PixelFileReader {
public:
    PixelFileReader(const std::filesystem::path& in, std::uint64_t expectedHash);
    bool ok() const { return ok_; }
    int width() const { return w_; }
    int height() const { return h_; }
    bool opaque() const { return opaque_; }
    // The next `rows` rows, in kPixelFileFormat, `pitch` bytes apart; false once the file fails.
    bool readRows(void* into, int pitch, int rows);

private:
    GuardedFile file_;
    bool ok_ = false;
    int w_ = 0, h_ = 0;
    bool opaque_ = false;
    int rowsLeft_ = 0;
};

// The whole picture as a surface in kPixelFileFormat; null on a miss.
SurfacePtr readPixelFile(const std::filesystem::path& in, std::uint64_t expectedHash);

}  // namespace hotel
