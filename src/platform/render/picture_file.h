// What a picture file says about itself (kind and native size) without rasterising it, so that scene
// loads can refuse unreadable pictures and images know their size before anything is drawn.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/math.h"

namespace hotel {

enum class PictureKind { Svg, Png };

struct PictureInfo {
    PictureKind kind = PictureKind::Svg;
    Vec2 size{};  // pixels at scale 1 (reference pixels)
};

// Reads the file's header; on failure says why in `why`.
std::optional<PictureInfo> readPictureInfo(const std::filesystem::path& file, std::string& why);

// Empty when the picture can be read; else a plain reason.
std::string pictureProblem(const std::filesystem::path& file);

// The engine's spriteSize hook: native sizes read once per id from the catalog's files.
std::function<Vec2(const SpriteId&)> nativeSizeLookup(const AssetCatalog& assets);

}  // namespace hotel
