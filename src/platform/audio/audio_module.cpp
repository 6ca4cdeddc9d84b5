// The engine's audio module: device, clips, and the play record mirrored into the engine.
#include "platform/audio/audio_module.h"

#include <algorithm>
#include <limits>

#include "platform/audio/clip_stream.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"

namespace hotel {

AudioModule::AudioModule(Engine& engine, AudioOptions options)
    : engine_(engine), device_(engine.log(), [&engine] { return engine.time(); }, std::move(options)),
      clips_(device_, engine.log(), engine.assets().soundDirs()) {
    device_.recorder().setListener([&engine](const PlayRecord& r) {
        engine.recordSound({r.clip, r.source, r.time});
    });
}

const Clip* AudioModule::clip(const std::string& id, const std::string& requester) {
    if (id.empty()) {
        reportOnce("unset\n" + requester, "audio: '" + requester + "' was asked to play a clip that is not set");
        return nullptr;
    }
    if (const Clip* found = clips_.find(id)) return found;
    reportMissing(id, requester);
    return nullptr;
}

void AudioModule::look(const std::string& id, const std::string& requester) {
    if (!id.empty() && !clips_.look(id)) reportMissing(id, requester);
}

void AudioModule::reportMissing(const std::string& id, const std::string& requester) {
    // A file that is there but broken was already reported by the library.
    if (clips_.locate(id)) return;
    const auto file = engine_.assets().clipFile(id);
    if (file.extension() == ".sound")
        reportOnce("clip\n" + id, "audio: clip '" + id + "' (asked for by '" + requester + "') has a recipe, " +
                           file.string() + ", but was never rendered; it is not heard");
    else
        reportOnce("clip\n" + id, "audio: no clip '" + id + "' (asked for by '" + requester + "'); it is not heard");
}

void AudioModule::afterSequences(float) { device_.feedStreams(); }

double AudioModule::choreDueIn() const {
    // Once the parts are played through but the last, when they can be refilled: the last plays
    // meanwhile. Two mixer's periods later (OpenAL's is about 23 ms), so that both are counted as played
    // by then: a wake that finds one would refill it alone, and wake again half a part later.
    const auto due = device_.streamsDueIn();
    return due ? *due + AudioDevice::kPlayedThroughAfter : std::numeric_limits<double>::infinity();
}

void AudioModule::recordUnheard(const std::string& clip, const std::string& source) { device_.record(clip, source); }

void AudioModule::reportOnce(const std::string& key, const std::string& text, LogLevel level) {
    if (reported_.insert(key).second) engine_.log().write(level, text);
}

}  // namespace hotel
