// Where the game finds its content and the clips the build renders.
#pragma once

#include <filesystem>

namespace hotel {

// content/ of the checkout, or $HOTEL_CONTENT when set.
std::filesystem::path contentDir();
// The folder of rendered sounds beside the running binary.
std::filesystem::path generatedSoundsDir();
// The build's pixel cache of the game's pictures beside the running binary.
std::filesystem::path generatedArtDir();
// Where pictures rasterised at other display scales are kept between runs: $XDG_CACHE_HOME/hotel/art,
// else ~/.cache/hotel/art; empty when neither is known.
std::filesystem::path userArtCacheDir();

}  // namespace hotel
