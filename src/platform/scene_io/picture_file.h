// What a picture file says about itself (kind and native size) without rasterising it, so that scene
// loads can refuse unreadable pictures and images know their size before anything is drawn.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/core/math.h"
#include "platform/core/sprite_sizes.h"

namespace hotel {

enum class PictureKind { Svg, Png };

struct PictureInfo {
    PictureKind kind = PictureKind::Svg;
    Vec2 size{};  // pixels at scale 1 (reference pixels)
};

// A picture is at most this many pixels a side: a 1440 x 720 scene drawn twice over fits with room.
inline constexpr float kMaxPictureSide = 4096;
// An SVG's complexity, counted over its text (the rasteriser has no parser to ask): what the game's art
// uses many times over, far below what takes seconds and gigabytes to draw.
inline constexpr std::size_t kMaxSvgElements = 4000;
inline constexpr std::size_t kMaxSvgGradientStops = 256;

// "" when the SVG text is within the limits above, else what is too many.
std::string svgComplexityProblem(std::string_view text);

// Reads the file (through the guarded reader) and its header, and counts an SVG's complexity; on failure
// says why in `why`.
std::optional<PictureInfo> readPictureInfo(const std::filesystem::path& file, std::string& why);
// The same for a file read already (`file` names it: its extension gives the kind).
std::optional<PictureInfo> pictureInfoOf(const std::filesystem::path& file, const std::string& bytes, std::string& why);

// Empty when the picture can be read; else a plain reason.
std::string pictureProblem(const std::filesystem::path& file);

// The engine's sprite sizes: native sizes read once per id from the catalog's files.
class NativeSizes final : public SpriteSizes {
public:
    explicit NativeSizes(const AssetCatalog& assets) : assets_(&assets) {}
    Vec2 of(const SpriteId& sprite) const override;
    Vec2 operator()(const SpriteId& sprite) const { return of(sprite); }

private:
    const AssetCatalog* assets_;
    mutable std::unordered_map<std::string, Vec2> known_;
};
NativeSizes nativeSizeLookup(const AssetCatalog& assets);

}  // namespace hotel
