// Turns a picture file into pixels: SVG rasterised at a scale, PNG decoded at its own size.
#pragma once

#include <filesystem>
#include <string>

#include "platform/scene_io/picture_file.h"
#include "platform/render/sdl_handles.h"

namespace hotel {

// Null with a reason on failure. An SVG comes out at its native size times `scale`.
SurfacePtr rasterisePicture(const std::filesystem::path& file, const PictureInfo& info, float scale, std::string& why);

}  // namespace hotel
