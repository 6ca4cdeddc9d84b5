#include "platform/render/pixel_file.h"

#include <cstring>
#include <fstream>

#include "platform/services/guarded_read.h"

namespace hotel {

namespace {
constexpr char kMagic[8] = {'H', 'O', 'T', 'E', 'L', 'P', 'I', 'X'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 8;
constexpr std::uint32_t kMaxSide = 16384;

void putLe(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t getLe(const char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
}  // namespace

std::uint64_t contentHash(const std::filesystem::path& file) {
    const FileRead read = readGuarded(file, kMaxArtFileBytes);
    if (!read.ok()) return 0;
    std::uint64_t h = 14695981039346656037ull;
    for (char c : read.bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h == 0 ? 1 : h;
}

bool writePixelFile(const std::filesystem::path& out, SDL_Surface& pixels, std::uint64_t sourceHash, std::string& why) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        why = SDL_GetError();
        return false;
    }
    std::string head(kMagic, sizeof kMagic);
    putLe(head, kVersion, 4);
    putLe(head, static_cast<std::uint64_t>(rgba->w), 4);
    putLe(head, static_cast<std::uint64_t>(rgba->h), 4);
    putLe(head, sourceHash, 8);
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    // Written aside and renamed, so a reader never sees half a file.
    const auto temp = std::filesystem::path(out.string() + ".part");
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(head.data(), static_cast<std::streamsize>(head.size()));
        const auto* row = static_cast<const char*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            f.write(row + static_cast<std::ptrdiff_t>(y) * rgba->pitch, static_cast<std::streamsize>(rgba->w) * 4);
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

SurfacePtr readPixelFile(const std::filesystem::path& in, std::uint64_t expectedHash) {
    // Anything wrong with the cached file is a miss: the picture is made again from its source.
    const FileRead read = readGuarded(in, kMaxPixelFileBytes);
    if (!read.ok() || read.bytes.size() < kHeaderBytes) return nullptr;
    const char* head = read.bytes.data();
    if (std::memcmp(head, kMagic, sizeof kMagic) != 0 || getLe(head + 8, 4) != kVersion) return nullptr;
    const auto w = static_cast<std::uint32_t>(getLe(head + 12, 4)), h = static_cast<std::uint32_t>(getLe(head + 16, 4));
    if (getLe(head + 20, 8) != expectedHash || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    if (read.bytes.size() != kHeaderBytes + std::uint64_t{w} * h * 4) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    auto* row = static_cast<char*>(s->pixels);
    const char* from = head + kHeaderBytes;
    for (std::uint32_t y = 0; y < h; ++y, from += std::size_t{w} * 4)
        std::memcpy(row + static_cast<std::ptrdiff_t>(y) * s->pitch, from, std::size_t{w} * 4);
    return s;
}

}  // namespace hotel
