// The build's picture cache: one file per picture with the hash of the file it was made from and its raw
// RGBA pixels, so a run reads pixels instead of rasterising SVG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/sdl_handles.h"

namespace hotel {

// 64-bit FNV-1a of a file's bytes; 0 when it cannot be read.
std::uint64_t contentHash(const std::filesystem::path& file);

// Writes the pixels (any format; stored as RGBA) with the hash of their source.
bool writePixelFile(const std::filesystem::path& out, SDL_Surface& pixels, std::uint64_t sourceHash, std::string& why);
// The pixels as an RGBA surface; null when the file is missing, made from another source, or damaged.
SurfacePtr readPixelFile(const std::filesystem::path& in, std::uint64_t expectedHash);

}  // namespace hotel
