/*
 * Packs a surface into a flat pixel file and reads it back if it still belongs to the same source.
 * The writer brings the pixels to one 32-bit format, puts a fixed header in front and stores the
 * rows without padding. The reader compares that header, the expected hash and the exact file
 * length before it reports ok, then hands out rows from the top down. Both sides share the
 * constants and byte helpers below, so a change of layout has to be made in both and needs a new
 * version number.
 */
#include "platform/render/pixel_file.h"

#include <cstring>
#include <fstream>

namespace hotel {

namespace {
constexpr char kMagic[8] = {'H', 'O', 'T', 'E', 'L', 'P', 'I', 'X'};
// 2: pixels as 0xAARRGGBB words and an opaque flag (1 held RGBA bytes and no flags).
constexpr std::uint32_t kVersion = 2;
// Magic, version, width, height, source hash and flags: 32 bytes, with fields at offsets 0, 8, 12,
// 16, 20 and 28, which the reader uses as plain numbers.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 8 + 4;
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint32_t kOpaqueFlag = 1;

void putLe(std::string& out, std::uint64_t v, int bytes) {
    // Lowest byte first: 300 in four bytes becomes 2C 01 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t getLe(const char* p, int bytes) {
    std::uint64_t v = 0;
    // Starts at the highest byte and shifts it up; the unsigned cast keeps bytes from 0x80 up from
    // sign-extending over the rest.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// The file's words are little-endian; so are SDL's on the machines the game runs on.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "pixel files hold little-endian words");
}  // namespace

bool isOpaque(SDL_Surface& pixels) {
    const SDL_PixelFormat& f = *pixels.format;
    if (f.Amask == 0) return true;
    // The scan below reads 32-bit words, so other pixel sizes with alpha count as not opaque, as
    // does a surface that cannot be locked: the answer that keeps blending on.
    if (f.BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(&pixels) && SDL_LockSurface(&pixels) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < pixels.h && opaque; ++y) {
        // Steps by pitch in bytes, since rows may be padded beyond their width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch);
        for (int x = 0; x < pixels.w; ++x)
            if ((row[x] & f.Amask) != f.Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(&pixels)) SDL_UnlockSurface(&pixels);
    return opaque;
}

std::uint64_t contentHash(const std::filesystem::path& file) {
    const FileRead read = readGuarded(file, kMaxArtFileBytes);
    // As bytesHash never gives 0, a failed read cannot be mistaken for a real hash.
    return read.ok() ? bytesHash(read.bytes) : 0;
}

std::uint64_t bytesHash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : bytes) {
        // Without the unsigned cast the hash of bytes from 0x80 up would depend on whether char is
        // signed.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h == 0 ? 1 : h;
}

bool writePixelFile(const std::filesystem::path& out, SDL_Surface& pixels, std::uint64_t sourceHash, std::string& why) {
    SurfacePtr converted;
    SDL_Surface* words = &pixels;
    // Converts only when needed; `converted` owns the copy and has to outlive `words`, which
    // points into it.
    if (pixels.format->format != kPixelFileFormat) {
        converted.reset(SDL_ConvertSurfaceFormat(&pixels, kPixelFileFormat, 0));
        if (!converted) {
            why = SDL_GetError();
            return false;
        }
        words = converted.get();
    }
    // The order and widths of these fields are what PixelFileReader expects at its offsets.
    std::string head(kMagic, sizeof kMagic);
    putLe(head, kVersion, 4);
    putLe(head, static_cast<std::uint64_t>(words->w), 4);
    putLe(head, static_cast<std::uint64_t>(words->h), 4);
    putLe(head, sourceHash, 8);
    putLe(head, isOpaque(*words) ? kOpaqueFlag : 0, 4);
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    // Written aside and renamed, so a reader never sees half a file.
    const auto temp = std::filesystem::path(out.string() + ".part");
    {
        // The inner block closes the stream before the rename.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(head.data(), static_cast<std::streamsize>(head.size()));
        const auto* row = static_cast<const char*>(words->pixels);
        for (int y = 0; y < words->h; ++y)
            f.write(row + static_cast<std::ptrdiff_t>(y) * words->pitch, static_cast<std::streamsize>(words->w) * 4);
        if (!f) {
            why = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        why = "cannot write " + out.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Each early return leaves ok_ false, so a bad header ends as a miss.
PixelFileReader::PixelFileReader(const std::filesystem::path& in, std::uint64_t expectedHash)
    : file_(in, kMaxPixelFileBytes) {
    char head[kHeaderBytes];
    if (!file_.ok() || file_.size() < kHeaderBytes || !file_.read(head, sizeof head)) return;
    if (std::memcmp(head, kMagic, sizeof kMagic) != 0 || getLe(head + 8, 4) != kVersion) return;
    const auto w = static_cast<std::uint32_t>(getLe(head + 12, 4)), h = static_cast<std::uint32_t>(getLe(head + 16, 4));
    if (getLe(head + 20, 8) != expectedHash || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return;
    // The length must match exactly: a 100 by 50 picture needs 32 + 20000 bytes, so a truncated or
    // overlong file is refused before any row is read.
    if (file_.size() != kHeaderBytes + std::uint64_t{w} * h * 4) return;
    w_ = static_cast<int>(w);
    h_ = static_cast<int>(h);
    opaque_ = (getLe(head + 28, 4) & kOpaqueFlag) != 0;
    rowsLeft_ = h_;
    ok_ = true;
}

bool PixelFileReader::readRows(void* into, int pitch, int rows) {
    // Asking for more rows than are left fails the reader for good, not just this call.
    if (!ok_ || rows < 0 || rows > rowsLeft_) return ok_ = false;
    const std::size_t rowBytes = static_cast<std::size_t>(w_) * 4;
    auto* at = static_cast<char*>(into);
    // Unpadded rows go in with one read; otherwise each row is placed on its own and the padding
    // between rows stays untouched.
    if (static_cast<std::size_t>(pitch) == rowBytes) {
        ok_ = file_.read(at, rowBytes * static_cast<std::size_t>(rows));
    } else {
        for (int y = 0; y < rows && ok_; ++y) ok_ = file_.read(at + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes);
    }
    rowsLeft_ -= rows;
    return ok_;
}

SurfacePtr readPixelFile(const std::filesystem::path& in, std::uint64_t expectedHash) {
    PixelFileReader reader(in, expectedHash);
    if (!reader.ok()) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, reader.width(), reader.height(), 32, kPixelFileFormat));
    if (!s || !reader.readRows(s->pixels, s->pitch, reader.height())) return nullptr;
    return s;
}

}  // namespace hotel
