// Clips by asset id, found as <id>.wav or <id>.ogg in an ordered list of directories, decoded once and kept;
// a long WAV is only looked at, and streamed from its file when played.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/services/log.h"

namespace hotel {

class AudioDevice;

// Destroy it after every Voice that plays its clips and before the AudioDevice.
class ClipLibrary {
public:
    // The first directory that holds the id wins; within one, .wav before .ogg.
    ClipLibrary(AudioDevice& device, Log& log, std::vector<std::filesystem::path> directories);
    ~ClipLibrary();
    // Pinned: voices hold pointers to its clips.
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Nothing when no file holds the id or it cannot be decoded (logged once, with the file and the reason);
    // the caller decides what that means. The clip lives as long as the library.
    const Clip* find(const std::string& id);
    // For load-time checks: true when find() gives a clip. Decodes it now, so play never waits for it.
    bool exists(const std::string& id) { return find(id) != nullptr; }
    // Looks for the clip of an id without decoding it: find() decodes it when it is first played (a scene's
    // sources hold clips they may never play). False when no file holds it, or, once the device is open,
    // when the file is not a WAV it can read (said here, once).
    bool look(const std::string& id);

    std::optional<std::filesystem::path> locate(const std::string& id) const;
    // The samples held decoded (in AL, or only counted on a silent device): streamed clips hold none.
    std::size_t decodedBytes() const;

    // Clips whose samples take more than this are streamed from their files by the voice that plays them.
    static constexpr std::size_t kStreamBytes = 1u << 20;
    // A streamed clip decoded whole, for playing it once on the shared pool (kept, as other clips are);
    // the clip itself when it is not streamed; nothing when it cannot be decoded.
    const Clip* whole(const Clip& clip);

private:
    friend class AudioDevice;
    // A clip found while the device waits to open is decoded once it has: here. Voices keep pointing at
    // the same clip; one that cannot be decoded is said once and found no more.
    void decodeWaiting();
    std::optional<Clip> load(const std::string& id);
    std::optional<Clip> decode(const std::string& id, const std::filesystem::path& file);

    AudioDevice& device_;
    Log& log_;
    std::vector<std::filesystem::path> directories_;
    struct Entry {
        std::optional<Clip> clip;  // none: a failure remembered, so a missing clip is not searched for on every press
        bool waiting = false;      // found, to be decoded once the device opens
        bool later = false;        // found by look(), to be decoded by the first find()
        bool failed = false;       // could not be decoded then
        std::optional<Clip> whole; // a streamed clip decoded whole, once it was played as a one-shot
    };
    std::unordered_map<std::string, Entry> clips_;
};

}  // namespace hotel
