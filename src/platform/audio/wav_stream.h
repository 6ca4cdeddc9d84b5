// A 16-bit PCM WAV read from its file a part at a time, for clips too long to keep decoded (the music).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hotel {

class GuardedFile;

// Where a WAV's samples are and what they are.
struct WavLayout {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    bool pcm = false;             // integer samples, not compressed nor float
    std::size_t frames = 0;
    bool streamable() const { return pcm && bitsPerSample == 16 && (channels == 1 || channels == 2) && frames > 0; }
};

class WavStream {
public:
    // Nothing, with `why`, when the file cannot be read or does not hold 16-bit mono or stereo samples.
    static std::optional<WavStream> open(const std::filesystem::path& file, std::string& why);
    // The layout alone, the file closed again; nothing, with `why`, when it is not a WAV.
    static std::optional<WavLayout> layoutOf(const std::filesystem::path& file, std::string& why);

    WavStream(WavStream&&) noexcept;
    WavStream& operator=(WavStream&&) noexcept;
    ~WavStream();

    const WavLayout& layout() const { return layout_; }
    // Up to `frames` frames from where the last read ended, interleaved; fewer at the end, 0 after it or
    // when the file fails.
    std::size_t read(std::int16_t* into, std::size_t frames);
    // From the first frame again (the file is opened anew); false when it cannot be.
    bool rewind();

private:
    WavStream(std::filesystem::path file, std::unique_ptr<GuardedFile> in, WavLayout layout);

    std::filesystem::path file_;
    std::unique_ptr<GuardedFile> in_;
    WavLayout layout_;
    std::size_t left_ = 0;  // frames not read yet
};

}  // namespace hotel
