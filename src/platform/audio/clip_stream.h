// A long clip played through a few small AL buffers that are filled from its file as they are played
// through, so that the music is never held decoded whole. Fed from the game thread every frame; the
// buffers hold enough for the frames a busy game can miss.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/al_handles.h"
#include "platform/audio/wav_stream.h"

namespace hotel {

class ClipStream {
public:
    static constexpr double kBufferSeconds = 0.5;
    static constexpr int kBuffers = 3;

    // Nothing when the file cannot be streamed or AL gives no buffers.
    static std::optional<ClipStream> open(const std::filesystem::path& file);

    // The clip on `source` from its start: the queue filled and playing.
    void start(AlSource& source, bool looping);
    // Silent and off the source; start() plays it again from its start.
    void stop(AlSource& source);
    // Refills the buffers played through and queues them again, and plays on after a frame so late that the
    // queue ran dry. Looping, the clip goes on from its start as it ends; otherwise it ends with its last frame.
    void feed(AlSource& source, bool looping, bool paused);
    // Seconds of sound until every part queued but the last is played through: a feed refills them
    // together then, while the last plays. Nothing once the stream is stopped or ended.
    std::optional<double> dueIn(const AlSource& source) const;
    bool running() const { return running_; }

private:
    ClipStream(WavStream file, std::array<AlBuffer, kBuffers> buffers);
    // Fills `buffer` with the next part; false when there is nothing more to play.
    bool fillNext(ALuint buffer, bool looping);

    WavStream file_;
    std::array<AlBuffer, kBuffers> buffers_;
    std::vector<std::int16_t> part_;
    std::size_t partFrames_ = 0;
    bool running_ = false;  // started and not stopped, and the file not ended
};

}  // namespace hotel
