// The engine's audio: owns the device and the clip library, and mirrors every play request into
// Engine::sounds(). The scene's AudioSource components play through it.
#pragma once

#include <string>
#include <unordered_set>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_library.h"
#include "platform/core/engine_module.h"

namespace hotel {

class Engine;

class AudioModule : public EngineModule {
public:
    // Clips are looked up in the engine's sound folders: the rendered ones first, then content/sounds.
    explicit AudioModule(Engine& engine, AudioOptions options = {});
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    AudioDevice& device() { return device_; }
    ClipLibrary& clips() { return clips_; }
    bool isSilent() const { return device_.isSilent(); }
    // Opens a device made to open later (AudioOptions::openLater); nothing otherwise.
    void openDevice() { device_.open(); }

    // The clip of an id, decoded once; nothing when there is none. A missing clip is said once per id
    // (an unset one once per `requester`), and never on top of the library's own line for a broken file.
    const Clip* clip(const std::string& id, const std::string& requester);
    // The same check without decoding the clip, which clip() decodes when it is first played: a missing
    // one is said now, as clip() would say it.
    void look(const std::string& id, const std::string& requester);
    // For a request that cannot be heard: it still goes into the record.
    void recordUnheard(const std::string& clip, const std::string& source);
    // Streamed music is fed every frame, and between frames before its queue runs dry.
    void afterSequences(float dt) override;
    double choreDueIn() const override;
    void doChores() override { device_.feedStreams(); }

    // Writes `text` to the log the first time `key` is seen.
    void reportOnce(const std::string& key, const std::string& text, LogLevel level = LogLevel::Error);

private:
    void reportMissing(const std::string& id, const std::string& requester);

    Engine& engine_;
    // The library goes before the device (members are destroyed in reverse).
    AudioDevice device_;
    ClipLibrary clips_;
    std::unordered_set<std::string> reported_;
};

}  // namespace hotel
