// Turns clip files (WAV, Ogg Vorbis) into 16-bit mono or stereo samples.
#pragma once

#include <filesystem>

#include "platform/audio/pcm.h"

namespace hotel {

// Any WAV that SDL reads; other sample formats are converted, more than two channels mixed to stereo.
Decoded decodeWav(const std::filesystem::path& file);

// Ogg Vorbis; more than two channels are mixed to stereo.
Decoded decodeOgg(const std::filesystem::path& file);

}  // namespace hotel
