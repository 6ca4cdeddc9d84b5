// The audio-source component: a voice of its own, one-shots on the pool, and the play record.
#include "platform/audio/audio_source.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_module.h"
#include "platform/audio/clip.h"
#include "platform/core/engine.h"
#include "platform/core/json_slot_access.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("playWhenShown", &AudioSource::playWhenShown)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}
HOTEL_REGISTER(AudioSource, "AudioSource");

Engine* AudioSource::engineOrNull() const { return object().engine(); }

AudioModule* AudioSource::audio() const {
    Engine* engine = engineOrNull();
    return engine ? engine->module<AudioModule>() : nullptr;
}

Voice& AudioSource::voice(AudioModule& audio) {
    if (!voice_) {
        volume_ = std::clamp(volume_, 0.0f, 1.0f);
        voice_.emplace(audio.device(), object().path());
        voice_->setGain(heardGain());
        voice_->setPitch(pitch_);
        voice_->setLooping(loop_);
    }
    return *voice_;
}

void AudioSource::setClip(ClipId clip) {
    clip_ = std::move(clip);
    // Looked up, and decoded, when it is first played.
    if (voice_) voice_->setClip(nullptr);
    startedAt_.reset();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) voice_->setGain(heardGain());
}

void AudioSource::setMuted(bool muted) {
    muted_ = muted;
    if (voice_) voice_->setGain(heardGain());
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    if (voice_) voice_->setPitch(pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) voice_->setLooping(loop_);
}

bool AudioSource::admit(const std::string& path) {
    if (object().destroyed()) return false;
    if (enabled() && object().activeInTree()) return true;
    if (AudioModule* a = audio())
        a->reportOnce("inactive\n" + path, "audio: '" + path + "' is not active; what it is asked to play is not played",
                      LogLevel::Info);
    return false;
}

void AudioSource::recordWithoutAudio(const std::string& clip, const std::string& path) {
    if (Engine* engine = engineOrNull()) engine->recordSound({clip, path, engine->time()});
}

void AudioSource::play() {
    const std::string path = object().path();
    if (!admit(path)) return;
    AudioModule* a = audio();
    if (!a) return recordWithoutAudio(clip_.id, path);
    Voice& v = voice(*a);
    v.setLabel(path);
    // Decoded now, the first time it is played: a scene holds clips it may never play (every guest's tunes).
    if (v.clip() == nullptr || v.clip()->id() != clip_.id) v.setClip(a->clip(clip_.id, path));
    if (v.clip() == nullptr) {
        startedAt_.reset();
        return a->recordUnheard(clip_.id, path);
    }
    v.play();
    startedAt_ = engineOrNull()->time();
}

void AudioSource::stop() {
    if (voice_) voice_->stop();
    startedAt_.reset();
}

void AudioSource::playOneShot(const ClipId& clip, float volumeScale) {
    const std::string path = object().path();
    if (!admit(path)) return;
    AudioModule* a = audio();
    if (!a) return recordWithoutAudio(clip.id, path);
    Voice& v = voice(*a);
    v.setLabel(path);
    // AL refuses a negative gain and the pool source would keep the last sound's.
    const Clip* found = a->clip(clip.id, path);
    // The shared pool plays whole clips: a streamed one is decoded whole for it.
    if (found && found->streamed()) found = a->clips().whole(*found);
    if (found) v.playOneShot(*found, muted_ ? 0.0f : std::max(volumeScale, 0.0f));
    else a->recordUnheard(clip.id, path);
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    if (auto al = voice_->alState()) return al->playing;
    // Not heard (no device, or no AL source left): the game still sees the clip it asked for.
    const Clip* playing = voice_->clip();
    if (!startedAt_ || playing == nullptr) return false;
    const double elapsed = engineOrNull()->time() - *startedAt_;
    return loop_ || pitch_ <= 0 || elapsed * pitch_ < playing->duration();
}

std::optional<AlSourceState> AudioSource::alState() const {
    return voice_ ? voice_->alState() : std::nullopt;
}

void AudioSource::dump(JsonOut slot) const {
    nlohmann::json& entry = jsonOf(slot);
    entry["audio"] = {{"clip", clip_.empty() ? nlohmann::json() : nlohmann::json(clip_.id)},
                      {"volume", volume_},
                      {"pitch", pitch_},
                      {"loop", loop_},
                      {"playing", isPlaying()}};
    if (muted_) entry["audio"]["muted"] = true;
}

void AudioSource::onAttached() {
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    // Its source and settings now, and whether its clip is there; the clip is decoded when first played.
    if (AudioModule* a = audio()) {
        voice(*a);
        a->look(clip_.id, object().path());
    }
}

void AudioSource::onLiveChanged(bool live) {
    if (!live) return stop();
    const bool first = !wentLive_;
    wentLive_ = true;
    if (playWhenShown || (first && playOnStart)) play();
}

void AudioSource::onDetached() {
    voice_.reset();
    startedAt_.reset();
}

}  // namespace hotel
