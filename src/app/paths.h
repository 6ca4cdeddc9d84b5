// Where the game finds its content and the clips the build renders.
#pragma once

#include <filesystem>

namespace hotel {

// content/ of the checkout, or $HOTEL_CONTENT when set.
std::filesystem::path contentDir();
// The folder of rendered sounds beside the running binary.
std::filesystem::path generatedSoundsDir();

}  // namespace hotel
