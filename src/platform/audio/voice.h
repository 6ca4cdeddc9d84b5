// One AL source of its own: a clip, volume, pitch and looping, for music and for sounds that are started and
// stopped (the scene's audio-source component wraps it). Silent, it keeps its settings and records its plays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/audio/al_handles.h"
#include "platform/audio/clip_stream.h"

namespace hotel {

class AudioDevice;
class Clip;

class Voice {
public:
    // `label` names the voice in the play record (the object path, say). The device must outlive the voice.
    Voice(AudioDevice& device, std::string label);
    ~Voice();
    Voice(Voice&& other) noexcept;
    Voice& operator=(Voice&& other) noexcept;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // The clip must belong to a ClipLibrary that outlives the voice; nullptr clears it. Stops the voice.
    void setClip(const Clip* clip);
    const Clip* clip() const { return clip_; }

    void setGain(float gain);
    float gain() const { return gain_; }
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    void setLooping(bool looping);
    bool looping() const { return looping_; }

    // From the start, also when already playing; recorded even without a clip or a device.
    void play();
    void stop();
    bool isPlaying() const;

    // Plays `clip` once at this voice's gain (times `volumeScale`) and pitch on the device's one-shot pool,
    // so it overlaps whatever this voice and other one-shots are playing.
    std::optional<std::size_t> playOneShot(const Clip& clip, float volumeScale = 1.0f);

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    // What AL holds for this voice; nothing when silent.
    std::optional<AlSourceState> alState() const;

    // A streamed clip: its played buffers refilled (every frame), and the seconds until the next is due.
    void feed(bool paused);
    std::optional<double> feedDueIn() const;
    bool streaming() const { return stream_.has_value(); }

private:
    friend class AudioDevice;
    // The device has opened after the voice was made: its source, its settings and, if it was told to
    // play and not to stop, the clip from its start.
    void takeSource();
    void refused(const char* what, float value);
    // The stream of a streamed clip on this voice's source; none for other clips.
    void openStream();

    AudioDevice* device_;  // null once moved from
    std::string label_;
    AlSource source_;      // empty when silent
    const Clip* clip_ = nullptr;
    float gain_ = 1;
    float pitch_ = 1;
    bool looping_ = false;
    bool toldToPlay_ = false;  // play() since the last stop() or clip change
    std::optional<ClipStream> stream_;
};

}  // namespace hotel
