// The clip library: lookup, decoding and upload to AL.
#include "platform/audio/clip_library.h"

#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_decoders.h"
#include "platform/audio/wav_stream.h"
#include "platform/services/log.h"

namespace hotel {

// The device keeps a bare pointer to this library from here until the destructor takes it out
// again, so the library must stay at one address and end before the device.
ClipLibrary::ClipLibrary(AudioDevice& device, Log& log, std::vector<std::filesystem::path> directories)
    : device_(device), log_(log), directories_(std::move(directories)) {
    device_.libraries_.push_back(this);
}

ClipLibrary::~ClipLibrary() {
    assert(device_.voices_.empty() && "destroy every Voice before the ClipLibrary");
    // AL will not delete a buffer that a source still holds.
    device_.stopOneShots();
    clips_.clear();
    std::erase(device_.libraries_, this);
}

// Tries both extensions in one directory before going on to the next, so an .ogg in the first
// directory wins over a .wav in the second. Nothing is remembered here; clips_ does that.
std::optional<std::filesystem::path> ClipLibrary::locate(const std::string& id) const {
    if (id.empty()) return std::nullopt;
    for (const auto& directory : directories_) {
        for (const char* extension : {".wav", ".ogg"}) {
            auto file = directory / (id + extension);
            std::error_code error;
            // With an error code passed in, a directory that is missing or cannot be read counts
            // as not holding the file instead of throwing.
            if (std::filesystem::is_regular_file(file, error)) return file;
        }
    }
    return std::nullopt;
}

// Frames times channels times two bytes: one second of stereo at 44100 Hz counts 176400. A clip
// still waiting for the device has no frames and adds nothing.
std::size_t ClipLibrary::decodedBytes() const {
    const auto bytesOf = [](const std::optional<Clip>& clip) {
        return clip && !clip->streamed() ? clip->frames() * static_cast<std::size_t>(clip->channels()) * sizeof(std::int16_t)
                                         : 0;
    };
    std::size_t bytes = 0;
    for (const auto& [id, e] : clips_)
        if (!e.failed) bytes += bytesOf(e.clip) + bytesOf(e.whole);
    return bytes;
}

// An id not seen before, or one that look() only marked, is loaded now. Any other is answered from
// its entry, failures included, without touching the disk.
const Clip* ClipLibrary::find(const std::string& id) {
    auto found = clips_.find(id);
    if (found == clips_.end()) found = clips_.emplace(id, Entry{}).first;
    else if (!found->second.later) return found->second.clip && !found->second.failed ? &*found->second.clip : nullptr;
    Entry& e = found->second;
    e.later = false;
    // Before the device opens, the caller gets an empty clip to hold on to, and decodeWaiting()
    // fills that same object later.
    if (device_.waitingToOpen()) {
        e.waiting = locate(id).has_value();
        if (e.waiting) e.clip.emplace(id);
    } else {
        e.clip = load(id);
    }
    return e.clip ? &*e.clip : nullptr;
}

bool ClipLibrary::look(const std::string& id) {
    if (auto found = clips_.find(id); found != clips_.end())
        return found->second.later || (found->second.clip && !found->second.failed);
    // The entry is made before the search, so both early returns leave it without a clip and not
    // marked for later: find() then gives nothing without searching again.
    Entry& e = clips_[id];
    const auto file = locate(id);
    if (!file) return false;
    // Its header alone is read, which is little; nothing at all before the device opens (the first frame).
    if (file->extension() == ".wav" && !device_.waitingToOpen()) {
        std::string why;
        if (!WavStream::layoutOf(*file, why)) {
            log_.error("audio: cannot decode clip '" + id + "' from " + file->string() + ": " + why);
            return false;
        }
    }
    e.later = true;
    return true;
}

void ClipLibrary::decodeWaiting() {
    for (auto& [id, e] : clips_) {
        if (!e.waiting) continue;
        e.waiting = false;
        // Assigned into the clip already there, whose address voices hold. Entries of an
        // unordered_map keep their addresses when others are added.
        if (std::optional<Clip> decoded = load(id)) *e.clip = std::move(*decoded);
        else e.failed = true;  // voices that hold it keep a silent clip
    }
}

std::optional<Clip> ClipLibrary::load(const std::string& id) {
    const auto file = locate(id);
    if (!file) return std::nullopt;
    if (file->extension() == ".wav") {
        std::string why;
        const auto layout = WavStream::layoutOf(*file, why);
        // In stereo a frame takes 4 bytes, so up to 262144 frames, about 5.9 seconds at 44100 Hz,
        // are still decoded whole; one frame more is streamed.
        if (layout && layout->streamable() &&
            layout->frames * static_cast<std::size_t>(layout->channels) * sizeof(std::int16_t) > kStreamBytes)
            return Clip(id, *file, layout->sampleRate, layout->channels, layout->frames);
    }
    return decode(id, *file);
}

const Clip* ClipLibrary::whole(const Clip& clip) {
    if (!clip.streamed()) return &clip;
    auto found = clips_.find(clip.id());
    if (found == clips_.end()) return nullptr;
    Entry& e = found->second;
    // Decoded by the first one-shot and kept beside the streamed clip, which voices may still be
    // playing from its file. A failure is not kept, so the next call tries again.
    if (!e.whole) {
        e.whole = decode(clip.id(), clip.file());
        if (!e.whole) return nullptr;
    }
    return &*e.whole;
}

std::optional<Clip> ClipLibrary::decode(const std::string& id, const std::filesystem::path& file) {
    const Decoded decoded = file.extension() == ".wav" ? decodeWav(file) : decodeOgg(file);
    if (!decoded.pcm) {
        log_.error("audio: cannot decode clip '" + id + "' from " + file.string() + ": " + decoded.error);
        return std::nullopt;
    }
    const Pcm& pcm = *decoded.pcm;
    AlBuffer buffer;
    // On a silent device the buffer stays empty, but the clip still takes its rate, channels and
    // frames from the samples, so its duration is known.
    if (!device_.isSilent()) {
        buffer = AlBuffer::upload(pcm.samples.data(), pcm.samples.size(), pcm.channels, pcm.sampleRate);
        if (!buffer) {
            log_.error("audio: the sound device refused clip '" + id + "' from " + file.string());
            return std::nullopt;
        }
    }
    return Clip(id, pcm, std::move(buffer));
}

}  // namespace hotel
