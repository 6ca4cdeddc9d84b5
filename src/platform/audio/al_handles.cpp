// Owning handles for OpenAL buffers and sources.
#include "platform/audio/al_handles.h"

#include <utility>

namespace hotel {

namespace {

// AL keeps one sticky error; clear it so the next check reads only our call.
void clearAlError() { alGetError(); }

// Reading the error also clears it, so of two calls in a row the second reports success whatever
// happened.
bool alOk() { return alGetError() == AL_NO_ERROR; }

}  // namespace

// `count` is samples over all channels, not frames: one second of stereo at 44100 Hz is 88200
// samples, or 176400 bytes.
AlBuffer AlBuffer::upload(const std::int16_t* samples, std::size_t count, int channels, int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) return {};
    const std::size_t bytes = count * sizeof(std::int16_t);
    // ALsizei is a signed 32-bit int; a larger size would turn negative in the cast below.
    if (bytes > static_cast<std::size_t>(INT32_MAX)) return {};
    clearAlError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!alOk()) return {};
    // Owned before the data goes in, so that the early return on a refused upload deletes the id
    // through the destructor.
    AlBuffer buffer(id);
    alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples, static_cast<ALsizei>(bytes),
                 sampleRate);
    if (!alOk()) return {};
    return buffer;
}

AlBuffer AlBuffer::make() {
    clearAlError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!alOk()) return {};
    return AlBuffer(id);
}

// The moved-from handle is left at 0, and its destructor then deletes nothing.
AlBuffer::AlBuffer(AlBuffer&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

AlBuffer& AlBuffer::operator=(AlBuffer&& other) noexcept {
    if (this != &other) {
        reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void AlBuffer::reset() {
    // AL refuses to delete a buffer that a source still holds, so sources must let go of it first.
    if (id_ != 0) alDeleteBuffers(1, &id_);
    id_ = 0;
}

AlSource AlSource::create() {
    clearAlError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (!alOk()) return {};
    // Game sounds are never placed in space.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    return AlSource(id);
}

AlSource::AlSource(AlSource&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

AlSource& AlSource::operator=(AlSource&& other) noexcept {
    if (this != &other) {
        reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void AlSource::reset() {
    if (id_ == 0) return;
    // AL refuses to change the buffer of a playing source, hence the stop before the detach.
    alSourceStop(id_);
    alSourcei(id_, AL_BUFFER, 0);
    alDeleteSources(1, &id_);
    id_ = 0;
}

// Buffer 0 detaches whatever the source holds, a whole queue included.
bool AlSource::setBuffer(ALuint buffer) {
    clearAlError();
    alSourceStop(id_);
    alSourcei(id_, AL_BUFFER, static_cast<ALint>(buffer));
    return alOk();
}

bool AlSource::setGain(float gain) {
    clearAlError();
    alSourcef(id_, AL_GAIN, gain);
    return alOk();
}

bool AlSource::setPitch(float pitch) {
    clearAlError();
    alSourcef(id_, AL_PITCH, pitch);
    return alOk();
}

bool AlSource::setLooping(bool looping) {
    clearAlError();
    alSourcei(id_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    return alOk();
}

// AL wants one format across a queue and refuses a buffer that differs from those already in it.
bool AlSource::queue(ALuint buffer) {
    clearAlError();
    alSourceQueueBuffers(id_, 1, &buffer);
    return alOk();
}

int AlSource::processed() const {
    ALint n = 0;
    alGetSourcei(id_, AL_BUFFERS_PROCESSED, &n);
    return n;
}

ALuint AlSource::unqueueOne() {
    clearAlError();
    ALuint buffer = 0;
    // With nothing played through, AL refuses and 0 comes back, which is never the name of a real
    // buffer.
    alSourceUnqueueBuffers(id_, 1, &buffer);
    return alOk() ? buffer : 0;
}

int AlSource::queued() const {
    ALint n = 0;
    alGetSourcei(id_, AL_BUFFERS_QUEUED, &n);
    return n;
}

int AlSource::sampleOffset() const {
    ALint n = 0;
    alGetSourcei(id_, AL_SAMPLE_OFFSET, &n);
    return n;
}

void AlSource::play() { alSourcePlay(id_); }

void AlSource::stop() { alSourceStop(id_); }

bool AlSource::isPlaying() const {
    // A failed query writes nothing, so an empty handle reads as stopped. The error it raises
    // stays set until the next clearAlError().
    ALint state = AL_STOPPED;
    alGetSourcei(id_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

AlSourceState AlSource::state() const {
    AlSourceState s;
    ALint looping = AL_FALSE;
    ALint buffer = 0;
    alGetSourcef(id_, AL_GAIN, &s.gain);
    alGetSourcef(id_, AL_PITCH, &s.pitch);
    alGetSourcei(id_, AL_LOOPING, &looping);
    alGetSourcei(id_, AL_BUFFER, &buffer);
    s.looping = looping == AL_TRUE;
    s.buffer = static_cast<ALuint>(buffer);
    s.playing = isPlaying();
    return s;
}

}  // namespace hotel
