// The clip library: lookup, decoding and upload to AL.
#include "platform/audio/clip_library.h"

#include <cassert>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_decoders.h"

namespace hotel {

ClipLibrary::ClipLibrary(AudioDevice& device, Log& log, std::vector<std::filesystem::path> directories)
    : device_(device), log_(log), directories_(std::move(directories)) {
    ++device_.liveLibraries_;
}

ClipLibrary::~ClipLibrary() {
    assert(device_.liveVoices_ == 0 && "destroy every Voice before the ClipLibrary");
    // AL will not delete a buffer that a source still holds.
    device_.stopOneShots();
    clips_.clear();
    --device_.liveLibraries_;
}

std::optional<std::filesystem::path> ClipLibrary::locate(const std::string& id) const {
    if (id.empty()) return std::nullopt;
    for (const auto& directory : directories_) {
        for (const char* extension : {".wav", ".ogg"}) {
            auto file = directory / (id + extension);
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error)) return file;
        }
    }
    return std::nullopt;
}

const Clip* ClipLibrary::find(const std::string& id) {
    auto found = clips_.find(id);
    if (found == clips_.end()) found = clips_.emplace(id, load(id)).first;
    return found->second ? &*found->second : nullptr;
}

std::optional<Clip> ClipLibrary::load(const std::string& id) {
    const auto file = locate(id);
    if (!file) return std::nullopt;
    const Decoded decoded = file->extension() == ".wav" ? decodeWav(*file) : decodeOgg(*file);
    if (!decoded.pcm) {
        log_.error("audio: cannot decode clip '" + id + "' from " + file->string() + ": " + decoded.error);
        return std::nullopt;
    }
    const Pcm& pcm = *decoded.pcm;
    AlBuffer buffer;
    if (!device_.isSilent()) {
        buffer = AlBuffer::upload(pcm.samples.data(), pcm.samples.size(), pcm.channels, pcm.sampleRate);
        if (!buffer) {
            log_.error("audio: the sound device refused clip '" + id + "' from " + file->string());
            return std::nullopt;
        }
    }
    return Clip(id, pcm, std::move(buffer));
}

}  // namespace hotel
