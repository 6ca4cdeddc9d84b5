// The OpenAL device and context, the pool of sources that mixes overlapping one-shots, and the play record.
// Without a device the game runs silent: every call still works and every play is still recorded.
#pragma once

#include <AL/alc.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/al_handles.h"
#include "platform/audio/audio_recorder.h"
#include "platform/services/log.h"

namespace hotel {

class Clip;
class ClipLibrary;
class Voice;

struct AudioOptions {
    std::string deviceName;                // empty: the system's default device
    std::size_t maxOneShotSources = 32;    // the pool grows to this, then reuses the oldest one-shot
    std::size_t recordCapacity = 4096;
    bool announceDevice = true;            // an info line naming the device; headless runs keep their log clean
    // Opened by open() rather than at once: a window opens it once its first frame is shown, so that
    // starting the device, its mixer and the decoding of clips do not hold that frame back.
    bool openLater = false;
};

// OpenAL has one current context per process, so only one device is live at a time; a second one runs silent.
// Destroy every Voice and the ClipLibrary before the device (a debug build asserts it).
class AudioDevice {
public:
    // Parts a stream has played through are all counted as played this long after the last one ends: two
    // of OpenAL's mixer periods (about 23 ms each).
    static constexpr double kPlayedThroughAfter = 0.05;

    AudioDevice(Log& log, std::function<double()> clock, AudioOptions options = {});
    ~AudioDevice();
    // Pinned: voices and the clip library hold on to it.
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isSilent() const { return context_ == nullptr; }
    // Made to open later and not opened yet: it plays nothing and records everything, and its library
    // does not decode clips until it opens.
    bool waitingToOpen() const { return waiting_; }
    // Opens a device that was made to open later. What was asked meanwhile follows: the clips are
    // decoded, each voice gets its source and settings, and a voice told to play starts from its start.
    void open();

    // Plays `clip` once on a free pool source, mixed with whatever else plays; `source` labels the record.
    // Returns the pool slot used, or nothing when silent.
    std::optional<std::size_t> playOneShot(const Clip& clip, float gain, float pitch, std::string source);
    void stopOneShots();
    // Holds every sound where it is (nobody can see the game), or lets it go on; music included.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // The gain of everything heard, at the listener: 0 silences every source, music and one-shots alike,
    // and sources made later too; what the game asks is still recorded.
    void setListenerGain(float gain);
    float listenerGain() const { return listenerGain_; }

    std::size_t oneShotSourceCount() const { return pool_.size(); }
    std::vector<std::size_t> busyOneShotSources() const;
    std::optional<AlSourceState> oneShotState(std::size_t slot) const;

    // Refills what streamed voices have played through; every frame, but AL is asked only once their parts
    // are due to be refilled (kPlayedThroughAfter after streamsDueIn). And the seconds until they are, nothing
    // while none streams.
    void feedStreams();
    std::optional<double> streamsDueIn() const;

    void record(std::string clip, std::string source);
    const AudioRecorder& recorder() const { return recorder_; }
    AudioRecorder& recorder() { return recorder_; }

private:
    friend class Voice;
    friend class ClipLibrary;

    struct CloseDevice {
        void operator()(ALCdevice* device) const;
    };
    struct DestroyContext {
        void operator()(ALCcontext* context) const;
    };
    struct OneShot {
        AlSource source;
        std::uint64_t started = 0;
    };

    void openNow();
    // A stream started, retuned or resumed: the next feed asks AL when its part is due.
    void feedSoon() { nextFeed_ = {}; }
    void goSilent(const std::string& why);
    std::optional<std::size_t> takeOneShotSlot();

    Log& log_;
    std::function<double()> clock_;
    AudioOptions options_;
    AudioRecorder recorder_;
    // Declared in the order they are made; destroyed in reverse: sources, then context, then device.
    std::unique_ptr<ALCdevice, CloseDevice> device_;
    std::unique_ptr<ALCcontext, DestroyContext> context_;
    std::vector<OneShot> pool_;
    std::uint64_t oneShotsStarted_ = 0;
    bool poolExhaustedLogged_ = false;
    bool paused_ = false;
    float listenerGain_ = 1;
    bool waiting_ = false;
    std::chrono::steady_clock::time_point nextFeed_{};  // no part is played through before this
    // Every live voice and library, for open(); a debug build asserts they are gone before the device.
    std::vector<Voice*> voices_;
    std::vector<ClipLibrary*> libraries_;
};

}  // namespace hotel
