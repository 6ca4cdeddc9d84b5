// Owning handles for OpenAL buffers and sources: each AL object is deleted exactly once, by its owner.
#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace hotel {

// What an AL source actually holds, read back from AL.
struct AlSourceState {
    float gain = 1;
    float pitch = 1;
    bool looping = false;
    ALuint buffer = 0;
    bool playing = false;
};

class AlBuffer {
public:
    AlBuffer() = default;
    // Uploads 16-bit interleaved mono or stereo samples; empty if AL refuses them.
    static AlBuffer upload(const std::int16_t* samples, std::size_t count, int channels, int sampleRate);
    // An empty buffer, for samples given later (a stream's).
    static AlBuffer make();

    ~AlBuffer() { reset(); }
    AlBuffer(AlBuffer&& other) noexcept;
    AlBuffer& operator=(AlBuffer&& other) noexcept;
    AlBuffer(const AlBuffer&) = delete;
    AlBuffer& operator=(const AlBuffer&) = delete;

    ALuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    explicit AlBuffer(ALuint id) : id_(id) {}
    void reset();
    ALuint id_ = 0;
};

class AlSource {
public:
    AlSource() = default;
    // Empty when AL has no source left to give.
    static AlSource create();

    ~AlSource() { reset(); }
    AlSource(AlSource&& other) noexcept;
    AlSource& operator=(AlSource&& other) noexcept;
    AlSource(const AlSource&) = delete;
    AlSource& operator=(const AlSource&) = delete;

    explicit operator bool() const { return id_ != 0; }

    // Each returns false when AL refuses the value (a negative gain, say); the source keeps its old one.
    bool setBuffer(ALuint buffer);  // stops the source first, as AL requires
    bool setGain(float gain);
    bool setPitch(float pitch);
    bool setLooping(bool looping);

    // A stream's buffers, played in turn after whatever is queued.
    bool queue(ALuint buffer);
    // How many queued buffers have been played through, and takes the oldest of them off the queue.
    int processed() const;
    ALuint unqueueOne();
    int queued() const;
    // Frames played of the buffer playing now.
    int sampleOffset() const;

    void play();  // from the start, also when already playing
    void stop();
    bool isPlaying() const;
    AlSourceState state() const;

private:
    explicit AlSource(ALuint id) : id_(id) {}
    void reset();
    ALuint id_ = 0;
};

}  // namespace hotel
