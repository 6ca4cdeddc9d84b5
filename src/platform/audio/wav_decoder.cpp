// WAV decoding through SDL, converted to 16-bit samples with SDL_AudioCVT where the file holds another format.
#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/clip_decoders.h"
#include "platform/services/guarded_read.h"

namespace hotel {

namespace {

struct WavFree {
    void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};

}  // namespace

Decoded decodeWav(const std::filesystem::path& file) {
    // One copy of the clip at a time besides the file's bytes, which go once SDL has read them: the music
    // is megabytes.
    SDL_AudioSpec wavFormat{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    {
        const FileRead read = readGuarded(file, kMaxSoundFileBytes);
        if (!read.ok()) return Decoded::failure("cannot read the file: " + read.error);
        static_assert(kMaxSoundFileBytes <= INT_MAX);
        SDL_RWops* stream = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
        if (stream == nullptr) return Decoded::failure(SDL_GetError());
        if (SDL_LoadWAV_RW(stream, 1, &wavFormat, &raw, &length) == nullptr) return Decoded::failure(SDL_GetError());
    }
    std::unique_ptr<Uint8, WavFree> owned(raw);
    if (wavFormat.channels == 0 || wavFormat.freq <= 0) return Decoded::failure("no channels or no sample rate");

    const int channels = wavFormat.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt{};
    const int needed =
        SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                          wavFormat.freq);
    if (needed < 0) return Decoded::failure(SDL_GetError());

    std::vector<Uint8> converted;
    const Uint8* bytes = raw;
    std::size_t size = length;
    if (needed > 0) {
        converted.assign(raw, raw + length);
        owned.reset();
        cvt.len = static_cast<int>(length);
        converted.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        cvt.buf = converted.data();
        if (SDL_ConvertAudio(&cvt) < 0) return Decoded::failure(SDL_GetError());
        bytes = converted.data();
        size = static_cast<std::size_t>(cvt.len_cvt);
    }

    // AL refuses a buffer that ends inside a frame.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    const std::size_t frames = size / frameBytes;
    if (frames == 0) return Decoded::failure("no samples");

    Pcm pcm{wavFormat.freq, channels, std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels))};
    std::memcpy(pcm.samples.data(), bytes, frames * frameBytes);
    return {std::move(pcm), {}};
}

}  // namespace hotel
