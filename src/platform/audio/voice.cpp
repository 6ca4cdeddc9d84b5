// A voice: one AL source with its own settings.
#include "platform/audio/voice.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip.h"

namespace hotel {

namespace {
void forget(std::vector<Voice*>& voices, Voice* voice) { std::erase(voices, voice); }
}  // namespace

// A voice joins the device's list even when it gets no source. It then only keeps its settings,
// and takeSource() can apply them later.
Voice::Voice(AudioDevice& device, std::string label) : device_(&device), label_(std::move(label)) {
    device_->voices_.push_back(this);
    if (device_->isSilent()) return;
    source_ = AlSource::create();
    if (!source_) device_->log_.error("audio: no source left for '" + label_ + "'; it stays silent");
}

Voice::~Voice() {
    if (device_ != nullptr) forget(device_->voices_, this);
}

Voice::Voice(Voice&& other) noexcept
    : device_(std::exchange(other.device_, nullptr)), label_(std::move(other.label_)),
      source_(std::move(other.source_)), clip_(std::exchange(other.clip_, nullptr)), gain_(other.gain_),
      pitch_(other.pitch_), looping_(other.looping_), toldToPlay_(other.toldToPlay_), stream_(std::move(other.stream_)) {
    // The device's list holds addresses, so the moved voice takes over the old one's place in it.
    // The other is left without a device, and its destructor then leaves the list alone.
    if (device_ != nullptr) std::replace(device_->voices_.begin(), device_->voices_.end(), &other, this);
}

Voice& Voice::operator=(Voice&& other) noexcept {
    if (this == &other) return *this;
    // This voice's own entry goes first; the other's entry is then rewritten to this address, so
    // the list names it once.
    if (device_ != nullptr) forget(device_->voices_, this);
    device_ = std::exchange(other.device_, nullptr);
    if (device_ != nullptr) std::replace(device_->voices_.begin(), device_->voices_.end(), &other, this);
    label_ = std::move(other.label_);
    source_ = std::move(other.source_);
    clip_ = std::exchange(other.clip_, nullptr);
    gain_ = other.gain_;
    pitch_ = other.pitch_;
    looping_ = other.looping_;
    toldToPlay_ = other.toldToPlay_;
    stream_ = std::move(other.stream_);
    return *this;
}

// Brings a voice that has no source up to date: the settings kept so far are applied to the new
// source, and a clip already told to play starts from its beginning. A voice with a source is left
// as it is.
void Voice::takeSource() {
    if (source_ || device_->isSilent()) return;
    source_ = AlSource::create();
    if (!source_) {
        device_->log_.error("audio: no source left for '" + label_ + "'; it stays silent");
        return;
    }
    source_.setGain(gain_);
    source_.setPitch(pitch_);
    // A streamed clip has buffer 0, so this attaches nothing and openStream() sets up its queue
    // instead.
    if (clip_ != nullptr) source_.setBuffer(clip_->buffer());
    openStream();
    source_.setLooping(looping_ && !stream_);
    device_->feedSoon();
    if (toldToPlay_ && stream_) stream_->start(source_, looping_);
    else if (toldToPlay_ && clip_ != nullptr && clip_->buffer() != 0) source_.play();
}

// Leaves stream_ empty unless there is both a source and a streamed clip; the other methods choose
// between stream and plain buffer by that.
void Voice::openStream() {
    stream_.reset();
    if (!source_ || clip_ == nullptr || !clip_->streamed()) return;
    stream_ = ClipStream::open(clip_->file());
    if (!stream_) device_->log_.error("audio: clip '" + clip_->id() + "' cannot be streamed from " +
                                      clip_->file().string() + "; '" + label_ + "' stays silent");
    // AL would loop the queue of parts, not the clip: the stream loops it.
    source_.setLooping(looping_ && !stream_);
}

void Voice::setClip(const Clip* clip) {
    clip_ = clip;
    // A new clip waits for its own play(), also when the source only comes later.
    toldToPlay_ = false;
    if (!source_) return;
    // Takes the old stream's buffers off the source before openStream() destroys them, as AL will
    // not delete a buffer that is still queued.
    if (stream_) stream_->stop(source_);
    source_.setBuffer(clip_ != nullptr ? clip_->buffer() : 0);
    openStream();
}

void Voice::setGain(float gain) {
    // Kept also without a source, for takeSource() to apply and for one-shots to use.
    gain_ = gain;
    if (source_ && !source_.setGain(gain)) refused("volume", gain);
}

void Voice::setPitch(float pitch) {
    pitch_ = pitch;
    if (stream_) device_->feedSoon();  // played faster, its part is played through sooner
    if (source_ && !source_.setPitch(pitch)) refused("pitch", pitch);
}

void Voice::setLooping(bool looping) {
    looping_ = looping;
    if (source_) source_.setLooping(looping && !stream_);
}

void Voice::refused(const char* what, float value) {
    device_->log_.error("audio: '" + label_ + "' cannot take " + what + " " + std::to_string(value) +
                        "; it keeps the last one it took");
}

void Voice::play() {
    if (device_ == nullptr) return;
    // Recorded before looking for a source, so a request on a silent voice counts too; without a
    // clip the id is empty.
    device_->record(clip_ != nullptr ? clip_->id() : std::string(), label_);
    toldToPlay_ = true;
    if (stream_) {
        stream_->start(source_, looping_);
        device_->feedSoon();
    }
    else if (source_ && clip_ != nullptr && clip_->buffer() != 0) source_.play();
}

void Voice::stop() {
    // Otherwise takeSource() would start a clip that was stopped while there was no source.
    toldToPlay_ = false;
    if (stream_) stream_->stop(source_);
    else if (source_) source_.stop();
}

void Voice::feed(bool paused) {
    if (stream_) stream_->feed(source_, looping_, paused);
}

// The stream counts seconds at normal speed. With three half-second parts just queued, two must
// play through, which is 1 second; at pitch 2 that becomes 0.5. A pitch of zero or less is not
// divided by.
std::optional<double> Voice::feedDueIn() const {
    if (!stream_) return std::nullopt;
    const auto due = stream_->dueIn(source_);
    // Played faster, its parts are played through sooner.
    return due && pitch_ > 0 ? std::optional<double>(*due / pitch_) : due;
}

bool Voice::isPlaying() const { return source_ && source_.isPlaying(); }

std::optional<std::size_t> Voice::playOneShot(const Clip& clip, float volumeScale) {
    if (device_ == nullptr) return std::nullopt;
    // The scale multiplies this voice's gain: 0.5 scaled by 0.5 plays at 0.25. The voice's own
    // source and clip are not touched.
    return device_->playOneShot(clip, gain_ * volumeScale, pitch_, label_);
}

std::optional<AlSourceState> Voice::alState() const {
    if (!source_) return std::nullopt;
    return source_.state();
}

}  // namespace hotel
