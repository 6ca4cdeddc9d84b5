/*
 * Opens and reads files while refusing anything but plain files within a byte limit. openChecked()
 * is the common gate: it opens, then judges the open descriptor, and fills a FileRead with the
 * kind found and an error. readGuarded() goes on to read the whole content, GuardedFile keeps the
 * descriptor for reading in pieces, and guardedProblem() reports the verdict alone.
 */
#include "platform/services/guarded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace hotel {

namespace {

FoundKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FoundKind::PlainFile;
    if (S_ISDIR(mode)) return FoundKind::Folder;
    if (S_ISFIFO(mode)) return FoundKind::Fifo;
    if (S_ISCHR(mode)) return FoundKind::CharacterDevice;
    if (S_ISBLK(mode)) return FoundKind::BlockDevice;
    if (S_ISSOCK(mode)) return FoundKind::Socket;
    return FoundKind::Unknown;
}

std::string notPlain(FoundKind kind) { return std::string("it is ") + foundKindName(kind) + ", not a plain file"; }

std::string tooBig(std::uintmax_t size, std::uintmax_t limit) {
    return "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " such a file may hold";
}

// Closes the descriptor on each way out of a function. A copy would close the same number twice,
// so it is passed by reference.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens without waiting (a FIFO with no writer would block a plain open) and checks what was opened.
FileRead openChecked(const std::filesystem::path& file, std::uintmax_t maxBytes, Fd& fd, struct stat& st) {
    FileRead r;
    fd.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd.fd < 0) {
        // Saved because the lstat() below can overwrite errno.
        const int error = errno;
        // open() gives ENOENT both for a missing name and for a link whose target is missing;
        // lstat() looks at the link itself and tells them apart.
        struct stat link {};
        if (error == ELOOP) r.found = FoundKind::LinkLoop;
        else if (error == ENOENT && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            r.found = FoundKind::DanglingLink;
        else if (error == ENOENT || error == ENOTDIR) return r;  // nothing there
        else r.found = FoundKind::Unknown;
        r.error = r.found == FoundKind::Unknown ? "cannot open it: " + std::generic_category().message(error)
                                                : notPlain(r.found);
        return r;
    }
    // Asks about the open descriptor, not the path, so the answer holds for the file that gets
    // read even if the path is replaced meanwhile.
    if (::fstat(fd.fd, &st) != 0) {
        r.found = FoundKind::Unknown;
        r.error = "cannot look at it: " + std::generic_category().message(errno);
        return r;
    }
    r.found = kindOf(st.st_mode);
    if (r.found != FoundKind::PlainFile) r.error = notPlain(r.found);
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) r.error = tooBig(static_cast<std::uintmax_t>(st.st_size), maxBytes);
    return r;
}

}  // namespace

const char* foundKindName(FoundKind kind) {
    switch (kind) {
        case FoundKind::Nothing: return "nothing";
        case FoundKind::PlainFile: return "a plain file";
        case FoundKind::Folder: return "a folder";
        case FoundKind::Fifo: return "a FIFO";
        case FoundKind::CharacterDevice: return "a character device";
        case FoundKind::BlockDevice: return "a block device";
        case FoundKind::Socket: return "a socket";
        case FoundKind::DanglingLink: return "a link to nothing";
        case FoundKind::LinkLoop: return "a loop of links";
        case FoundKind::Unknown: break;
    }
    return "something unknown";
}

FileRead readGuarded(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    Fd fd;
    struct stat st {};
    FileRead r = openChecked(file, maxBytes, fd, st);
    // openChecked() leaves the error empty for a missing file, so each caller words it for itself.
    if (r.missing()) {
        r.error = "it is not there";
        return r;
    }
    if (!r.ok()) return r;
    // Room for one byte past the stated size, which tells a file that grew while it was read (refused past
    // the limit), without growing the buffer to find the end of a file that did not.
    r.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // A full buffer means the file grew. Above the limit that is refused at once; otherwise
        // the buffer grows by about half, for example from 11 to 17 bytes.
        if (have == r.bytes.size()) {
            if (r.bytes.size() > maxBytes) {
                r.error = "it grew past " + std::to_string(maxBytes) + " bytes while it was read";
                r.bytes.clear();
                return r;
            }
            r.bytes.resize(have + 1 + have / 2);
        }
        // A read may return fewer bytes than asked, so only a zero marks the end. An unchanged
        // file of 10 bytes has an 11-byte buffer: the first read can bring 10, the next finds the
        // end.
        const ssize_t n = ::read(fd.fd, r.bytes.data() + have, r.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = "cannot read it: " + std::generic_category().message(errno);
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    // Still needed after the loop, because a grown buffer may be larger than the limit without
    // ever being full.
    if (have > maxBytes) {
        r.error = "it grew past " + std::to_string(maxBytes) + " bytes while it was read";
        r.bytes.clear();
        return r;
    }
    r.bytes.resize(have);
    return r;
}

GuardedFile::GuardedFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    Fd fd;
    struct stat st {};
    const FileRead r = openChecked(file, maxBytes, fd, st);
    error_ = r.missing() ? "it is not there" : r.error;
    if (!ok()) return;
    size_ = static_cast<std::uintmax_t>(st.st_size);
    // Hands the descriptor over to the object; the -1 left behind keeps the local Fd from closing
    // it on return.
    fd_ = std::exchange(fd.fd, -1);
}

GuardedFile::~GuardedFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Gives exactly the bytes asked for or false. On an error or an early end of file, 'into' may be
// partly filled and the file position has moved on. Successive calls continue where the last one
// stopped.
bool GuardedFile::read(void* into, std::size_t bytes) {
    if (fd_ < 0) return false;
    auto* at = static_cast<char*>(into);
    while (bytes > 0) {
        const ssize_t n = ::read(fd_, at, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens and closes the file without reading content; an empty result means it passed the checks at
// that moment.
std::string guardedProblem(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    Fd fd;
    struct stat st {};
    FileRead r = openChecked(file, maxBytes, fd, st);
    return r.missing() ? "it is not there" : r.error;
}

}  // namespace hotel
