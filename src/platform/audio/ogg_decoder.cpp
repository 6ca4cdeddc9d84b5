// Ogg Vorbis decoding through stb_vorbis (linked from Debian's libstb, so only its declarations are compiled here).
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "platform/audio/clip_decoders.h"
#include "platform/services/guarded_read.h"

namespace hotel {

namespace {

// Lets the unique_ptr below close the decoder on each way out of the function.
struct VorbisClose {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

// Reads the whole file first and decodes from that memory. The decoder keeps pointing into the
// bytes, so `read` is declared before it and outlives it.
Decoded decodeOgg(const std::filesystem::path& file) {
    const FileRead read = readGuarded(file, kMaxSoundFileBytes);
    if (!read.ok()) return Decoded::failure("cannot read the file: " + read.error);
    // Makes the cast of the byte count to int below lossless.
    static_assert(kMaxSoundFileBytes <= INT_MAX);

    int error = 0;
    const std::unique_ptr<stb_vorbis, VorbisClose> vorbis(stb_vorbis_open_memory(
        reinterpret_cast<const unsigned char*>(read.bytes.data()), static_cast<int>(read.bytes.size()), &error, nullptr));
    if (!vorbis) return Decoded::failure("not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")");

    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    // The rate is unsigned here and an int in Pcm, so one that does not fit is turned down.
    if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > INT_MAX)
        return Decoded::failure("no channels or no sample rate");

    Pcm pcm{static_cast<int>(info.sample_rate), std::min(info.channels, 2), {}};
    std::vector<short> chunk(4096 * static_cast<std::size_t>(pcm.channels));
    for (;;) {
        // The size passed in counts shorts, but the result counts frames. In stereo the chunk has
        // 8192 shorts, so a call gives at most 4096 frames, and 1000 frames append 2000 samples.
        // Zero ends the loop.
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), pcm.channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        pcm.samples.insert(pcm.samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(frames) * pcm.channels);
    }
    if (pcm.samples.empty()) return Decoded::failure("no samples");
    return {std::move(pcm), {}};
}

}  // namespace hotel
