// A decoded sound by asset id, held in an AL buffer for as long as its library lives.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/audio/al_handles.h"
#include "platform/audio/pcm.h"

namespace hotel {

class Clip {
public:
    // The samples themselves are not kept: AL holds them. A silent device gives an empty buffer.
    Clip(std::string id, const Pcm& pcm, AlBuffer buffer)
        : id_(std::move(id)), sampleRate_(pcm.sampleRate), channels_(pcm.channels), frames_(pcm.frames()),
          buffer_(std::move(buffer)) {}
    // A clip whose file is there but not decoded yet (its device opens later): no length, no buffer.
    explicit Clip(std::string id) : id_(std::move(id)) {}
    // A clip too long to keep decoded: its voice plays it from `file` as it goes, and no buffer holds it.
    Clip(std::string id, std::filesystem::path file, int sampleRate, int channels, std::size_t frames)
        : id_(std::move(id)), sampleRate_(sampleRate), channels_(channels), frames_(frames), file_(std::move(file)) {}

    const std::string& id() const { return id_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    double duration() const { return static_cast<double>(frames_) / sampleRate_; }

    ALuint buffer() const { return buffer_.id(); }  // 0 when the device is silent, or it is streamed
    bool streamed() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }  // a streamed clip's

private:
    std::string id_;
    int sampleRate_ = 1;
    int channels_ = 1;
    std::size_t frames_ = 0;
    AlBuffer buffer_;
    std::filesystem::path file_;
};

}  // namespace hotel
