// Streaming a clip: a ring of buffers on one AL source.
#include "platform/audio/clip_stream.h"

#include <AL/al.h>

#include <algorithm>

namespace hotel {

std::optional<ClipStream> ClipStream::open(const std::filesystem::path& file) {
    std::string why;
    auto stream = WavStream::open(file, why);
    if (!stream) return std::nullopt;
    std::array<AlBuffer, kBuffers> buffers;
    for (AlBuffer& b : buffers)
        if (!(b = AlBuffer::make())) return std::nullopt;
    return ClipStream(std::move(*stream), std::move(buffers));
}

ClipStream::ClipStream(WavStream file, std::array<AlBuffer, kBuffers> buffers)
    : file_(std::move(file)), buffers_(std::move(buffers)) {
    const WavLayout& l = file_.layout();
    partFrames_ = static_cast<std::size_t>(l.sampleRate * kBufferSeconds);
    part_.resize(partFrames_ * static_cast<std::size_t>(l.channels));
}

bool ClipStream::fillNext(ALuint buffer, bool looping) {
    const WavLayout& l = file_.layout();
    std::size_t got = 0;
    // Across the loop's end the buffer runs on into its start, so the loop is heard without a gap.
    while (got < partFrames_) {
        const std::size_t n = file_.read(part_.data() + got * static_cast<std::size_t>(l.channels), partFrames_ - got);
        got += n;
        if (n == 0 && (!looping || !file_.rewind())) break;
    }
    if (got == 0) return false;
    alBufferData(buffer, l.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, part_.data(),
                 static_cast<ALsizei>(got * static_cast<std::size_t>(l.channels) * sizeof(std::int16_t)), l.sampleRate);
    return alGetError() == AL_NO_ERROR;
}

void ClipStream::start(AlSource& source, bool looping) {
    stop(source);
    if (!file_.rewind()) return;
    running_ = true;
    for (AlBuffer& b : buffers_) {
        if (!fillNext(b.id(), looping)) {
            running_ = false;
            break;
        }
        source.queue(b.id());
    }
    if (source.queued() > 0) source.play();
}

void ClipStream::stop(AlSource& source) {
    running_ = false;
    // Stopped, a source lets go of its whole queue.
    source.setBuffer(0);
}

void ClipStream::feed(AlSource& source, bool looping, bool paused) {
    if (!running_ || paused) return;
    for (int n = source.processed(); n > 0 && running_; --n) {
        const ALuint buffer = source.unqueueOne();
        if (buffer == 0) break;
        if (fillNext(buffer, looping)) source.queue(buffer);
        else running_ = false;  // the last parts are still queued and play out
    }
    // The game missed frames for longer than the queue lasts: the source stopped with what it had.
    if (source.queued() > 0 && !source.isPlaying()) source.play();
}

std::optional<double> ClipStream::dueIn(const AlSource& source) const {
    if (!running_) return std::nullopt;
    const double rate = file_.layout().sampleRate;
    // The offset counts from the start of the first part queued.
    const int before = std::max(source.queued() - 1, 1);
    const double left = static_cast<double>(partFrames_) * before - source.sampleOffset();
    return std::max(left, 0.0) / rate;
}

}  // namespace hotel
