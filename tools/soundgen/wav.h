// Writes samples as a 16-bit mono PCM WAV file at kSampleRate.
#pragma once

#include <filesystem>
#include <span>

namespace hotel::soundgen {

// Writes beside the target and renames over it, so a failed write never leaves a half file.
// Throws std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& path, std::span<const float> samples);

}  // namespace hotel::soundgen
