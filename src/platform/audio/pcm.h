// Decoded sound ready for AL: 16-bit interleaved samples, mono or stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hotel {

struct Pcm {
    int sampleRate = 0;
    int channels = 0;  // 1 or 2
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// Either samples, or the reason a file gave none.
struct Decoded {
    std::optional<Pcm> pcm;
    std::string error;

    static Decoded failure(std::string why) { return {std::nullopt, std::move(why)}; }
};

}  // namespace hotel
