// A sound on a scene object: its own clip with volume, pitch and looping on a voice of its own, and
// one-shots on the shared pool at its settings. Every request is recorded under the object's path.
#pragma once

#include <optional>
#include <string>

#include "platform/core/asset_ids.h"
#include "platform/audio/al_handles.h"
#include "platform/audio/voice.h"
#include "platform/core/component.h"

namespace hotel {

template <class T>
class ClassBuilder;
class AudioModule;
class Engine;

class AudioSource : public Component {
public:
    static void reflect(ClassBuilder<AudioSource>& c);

    // Plays the clip the first time the source becomes live (the background music starts this way).
    bool playOnStart = false;
    // Plays the clip each time the source becomes live: the sound of a picture or figure that appears.
    bool playWhenShown = false;

    const ClipId& clip() const { return clip_; }
    void setClip(ClipId clip);  // stops the source's own clip; the new one is decoded when first played
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // Silent while muted, its volume kept for when it is not (a grown-up's "music off").
    bool muted() const { return muted_; }
    void setMuted(bool muted);

    // Its own clip from the start, also when it is already playing. A source stops when its object goes
    // inactive, when it is disabled and when it is destroyed, and does not start again by itself; requests to
    // a source that is not active are not played.
    void play();
    void stop();
    // `clip` once on the shared pool at this source's volume times `volumeScale` and its pitch, mixed with
    // whatever else plays; a one-shot plays to its end even when the source stops.
    void playOneShot(const ClipId& clip, float volumeScale = 1);
    // Its own clip. With no sound device, what the game asked for: from play() until stop() or until the
    // clip's length has passed in game time.
    bool isPlaying() const;

    // What AL holds for its own clip; nothing when silent or once its object is destroyed.
    std::optional<AlSourceState> alState() const;

    void dump(JsonOut entry) const override;

protected:
    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onDetached() override;

private:
    Engine* engineOrNull() const;
    AudioModule* audio() const;
    Voice& voice(AudioModule& audio);  // made on first need, so a request before attaching still plays
    // False, said once, for a source that may not play now.
    bool admit(const std::string& path);
    void recordWithoutAudio(const std::string& clip, const std::string& path);
    float heardGain() const { return muted_ ? 0.0f : volume_; }

    ClipId clip_;
    float volume_ = 1;
    bool muted_ = false;
    float pitch_ = 1;
    bool loop_ = false;
    std::optional<Voice> voice_;
    std::optional<double> startedAt_;  // game time of the last play(), for a source that AL cannot hear
    bool wentLive_ = false;
};

}  // namespace hotel
