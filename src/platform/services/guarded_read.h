// The one way the game and its tools read a file: plain files only, within a size limit checked before a
// byte is read, never waiting on a FIFO, never following a loop of links, never throwing. A problem is one
// line in words, for "file: problem" messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace hotel {

// What the reader found at a path.
enum class FoundKind { Nothing, PlainFile, Folder, Fifo, CharacterDevice, BlockDevice, Socket, DanglingLink, LinkLoop, Unknown };

// "a folder", "a FIFO", "a link to nothing", ... for messages.
const char* foundKindName(FoundKind kind);

struct FileRead {
    FoundKind found = FoundKind::Nothing;
    std::string bytes;  // the whole file, when `error` is empty
    std::string error;  // "" when read whole, else why not ("it is a FIFO, not a plain file")

    bool ok() const { return error.empty(); }
    bool missing() const { return found == FoundKind::Nothing; }
};

// Reads `file` whole when it is a plain file (through links) of at most `maxBytes`.
FileRead readGuarded(const std::filesystem::path& file, std::uintmax_t maxBytes);

// A plain file opened with readGuarded's checks, for a reader that takes it in parts straight to where
// they go (a picture's rows into its texture) instead of holding the whole file first.
class GuardedFile {
public:
    GuardedFile(const std::filesystem::path& file, std::uintmax_t maxBytes);
    ~GuardedFile();
    GuardedFile(const GuardedFile&) = delete;
    GuardedFile& operator=(const GuardedFile&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }  // as readGuarded says it
    std::uintmax_t size() const { return size_; }        // as the file stood when opened
    // Exactly `bytes`, or false (the file ended early or could not be read).
    bool read(void* into, std::size_t bytes);

private:
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    std::string error_;
};

// The same checks without reading: "" when readGuarded would read it, else why not.
std::string guardedProblem(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Limits by the kind of file, far above what the game ships and far below what would hurt.
inline constexpr std::uintmax_t kMaxContentFileBytes = 8u * 1024 * 1024;   // scenes, templates, settings, physics
inline constexpr std::uintmax_t kMaxKeptFileBytes = 1024 * 1024;           // prefs, the consent answer, parents
inline constexpr std::uintmax_t kMaxArtFileBytes = 4u * 1024 * 1024;       // one SVG or PNG picture
inline constexpr std::uintmax_t kMaxSoundFileBytes = 64u * 1024 * 1024;    // one clip; recipes are content files
inline constexpr std::uintmax_t kMaxFontFileBytes = 32u * 1024 * 1024;
inline constexpr std::uintmax_t kMaxPixelFileBytes = 64u * 1024 * 1024;    // one picture in the pixel cache

}  // namespace hotel
