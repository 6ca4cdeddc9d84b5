// The OpenAL device, its context and the one-shot pool.
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>

#include "platform/audio/clip.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/openal_later.h"
#include "platform/audio/voice.h"
#include "platform/audio/quiet_stderr.h"
#include "platform/services/log.h"

namespace hotel {

void AudioDevice::CloseDevice::operator()(ALCdevice* device) const { alcCloseDevice(device); }

void AudioDevice::DestroyContext::operator()(ALCcontext* context) const {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}

// `recorder_` reads the member `options_`, not the moved-from parameter, so `options_` must stay
// declared before it.
AudioDevice::AudioDevice(Log& log, std::function<double()> clock, AudioOptions options)
    : log_(log), clock_(std::move(clock)), options_(std::move(options)), recorder_(options_.recordCapacity) {
    waiting_ = options_.openLater;
    if (!waiting_) openNow();
}

void AudioDevice::open() {
    if (!waiting_) return;
    waiting_ = false;
    openNow();
    if (!isSilent()) {
        // A gain set while waiting was only stored, as there was no context to take it.
        alListenerf(AL_GAIN, listenerGain_);
        if (paused_) {
            // setPaused() returns early when nothing changes; the flag is turned back so that the
            // call gets through to the new device.
            paused_ = false;
            setPaused(true);
        }
    }
    // A device that failed to open still gives its clips their lengths.
    for (ClipLibrary* library : libraries_) library->decodeWaiting();
    for (Voice* voice : voices_) voice->takeSource();
}

// Each failure ends in goSilent(), so afterwards either device and context both exist, with the
// context current, or both are null.
void AudioDevice::openNow() {
    if (std::string why; !openalOpened(why)) {
        goSilent(why);
        return;
    }
    // Checked before anything is opened: making our context current would take the place of the
    // one in use.
    if (alcGetCurrentContext() != nullptr) {
        goSilent("another audio device is already open");
        return;
    }
    const char* name = options_.deviceName.empty() ? nullptr : options_.deviceName.c_str();
    {
        // The block ends this object's life before the log lines below are written.
        const QuietStderr quiet;
        device_.reset(alcOpenDevice(name));
        // The game uses no effect sends: each of OpenAL's voices is smaller without them.
#ifdef ALC_MAX_AUXILIARY_SENDS
        const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
        const ALCint attributes[] = {0};  // the browser's OpenAL has no effect sends
#endif
        // The attributes are pairs of key and value closed by a 0: the longer list asks for 0
        // sends, then ends.
        if (device_) context_.reset(alcCreateContext(device_.get(), attributes));
    }
    if (!device_) {
        goSilent(name ? "no sound device named '" + options_.deviceName + "'" : std::string("no sound device"));
        return;
    }
    if (!context_ || alcMakeContextCurrent(context_.get()) == ALC_FALSE) {
        goSilent("the sound device gave no context");
        return;
    }
    if (options_.announceDevice)
        log_.info(std::string("audio: playing through ") + alcGetString(device_.get(), ALC_DEVICE_SPECIFIER));
}

AudioDevice::~AudioDevice() {
    assert(voices_.empty() && "destroy every Voice before the AudioDevice");
    assert(libraries_.empty() && "destroy the ClipLibrary before the AudioDevice");
    // Spelled out so that reordering the members cannot break it: sources, context, device.
    pool_.clear();
    context_.reset();
    device_.reset();
}

// The context goes before the device it was made on; either may still be null here.
void AudioDevice::goSilent(const std::string& why) {
    context_.reset();
    device_.reset();
    log_.error("audio: " + why + "; the game runs silent");
}

void AudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Needed on resume: while paused, feedStreams() finds nothing due and sets `nextFeed_` to the
    // far end of time, so without this no stream would be refilled again.
    feedSoon();
    // Without a device the flag alone is kept, and open() applies it later.
    if (!device_ || !alcIsExtensionPresent(device_.get(), "ALC_SOFT_pause_device")) return;
    // The device's mixer stops too, so a hidden game costs no sound work either.
    if (paused) {
        if (auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_.get(), "alcDevicePauseSOFT")))
            pause(device_.get());
    } else if (auto resume =
                   reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_.get(), "alcDeviceResumeSOFT"))) {
        resume(device_.get());
    }
}

void AudioDevice::setListenerGain(float gain) {
    listenerGain_ = std::clamp(gain, 0.0f, 1.0f);
    if (context_) alListenerf(AL_GAIN, listenerGain_);
}

void AudioDevice::feedStreams() {
    // The sound plays in real time, not in game time (which stands still through a stall).
    const auto now = std::chrono::steady_clock::now();
    if (now < nextFeed_) return;
    for (Voice* voice : voices_) voice->feed(paused_);
    // Asked after the feeding, so it counts the parts just queued. With 0.4 s left, the next feed
    // comes 0.45 s from now; with no stream due, it waits until feedSoon() resets the time.
    const auto due = streamsDueIn();
    nextFeed_ = due ? now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(*due + kPlayedThroughAfter))
                    : std::chrono::steady_clock::time_point::max();
}

std::optional<double> AudioDevice::streamsDueIn() const {
    if (paused_) return std::nullopt;
    std::optional<double> due;
    // The most urgent voice decides: 0.9 s and 0.4 s give 0.4 s, and voices with nothing due are
    // passed over.
    for (const Voice* voice : voices_)
        if (const auto in = voice->feedDueIn()) due = due ? std::min(*due, *in) : *in;
    return due;
}

void AudioDevice::record(std::string clip, std::string source) {
    recorder_.record({std::move(clip), std::move(source), clock_ ? clock_() : 0.0});
}

std::optional<std::size_t> AudioDevice::playOneShot(const Clip& clip, float gain, float pitch, std::string source) {
    // Recorded before the checks, so a sound that cannot be heard still appears in the record.
    record(clip.id(), std::move(source));
    if (isSilent() || clip.buffer() == 0) return std::nullopt;
    const auto slot = takeOneShotSlot();
    if (!slot) return std::nullopt;
    OneShot& shot = pool_[*slot];
    // This also cuts off the old sound when the slot was taken from a busy one. The source keeps
    // its last settings, so each one is set again.
    shot.source.setBuffer(clip.buffer());
    shot.source.setGain(gain);
    shot.source.setPitch(pitch);
    shot.source.setLooping(false);
    shot.source.play();
    // Counts up from 1, which gives takeOneShotSlot() the order in which the sounds began.
    shot.started = ++oneShotsStarted_;
    return slot;
}

// Tries an idle source, then a new one, then the oldest busy one. With the limit at 32, a 33rd
// overlapping sound takes the slot of the first. Slots are indexes because growing the vector can
// move its elements.
std::optional<std::size_t> AudioDevice::takeOneShotSlot() {
    const auto free = std::find_if(pool_.begin(), pool_.end(), [](const OneShot& s) { return !s.source.isPlaying(); });
    if (free != pool_.end()) return static_cast<std::size_t>(free - pool_.begin());
    if (pool_.size() < options_.maxOneShotSources) {
        // If AL has no more to give, say after 20, the code falls through and reuses one of those
        // 20.
        if (AlSource source = AlSource::create()) {
            pool_.push_back({std::move(source), 0});
            return pool_.size() - 1;
        }
    }
    // Reached when the limit is 0 or AL refused the very first source. The line is logged once,
    // but a source is asked for again at the next sound.
    if (pool_.empty()) {
        if (!poolExhaustedLogged_) log_.error("audio: no source for one-shots; they are not heard");
        poolExhaustedLogged_ = true;
        return std::nullopt;
    }
    // Everything is busy: the sound that started first gives way.
    const auto oldest = std::min_element(pool_.begin(), pool_.end(),
                                         [](const OneShot& a, const OneShot& b) { return a.started < b.started; });
    return static_cast<std::size_t>(oldest - pool_.begin());
}

void AudioDevice::stopOneShots() {
    // Setting buffer 0 stops the source and also releases the clip's buffer, which AL would not
    // delete while it is held. The sources stay in the pool for reuse.
    for (OneShot& shot : pool_) shot.source.setBuffer(0);
}

std::vector<std::size_t> AudioDevice::busyOneShotSources() const {
    std::vector<std::size_t> busy;
    for (std::size_t i = 0; i < pool_.size(); ++i)
        if (pool_[i].source.isPlaying()) busy.push_back(i);
    return busy;
}

// A slot returned by playOneShot() may have been given to a later sound by now; this reads
// whatever it holds at present.
std::optional<AlSourceState> AudioDevice::oneShotState(std::size_t slot) const {
    if (slot >= pool_.size()) return std::nullopt;
    return pool_[slot].source.state();
}

}  // namespace hotel
