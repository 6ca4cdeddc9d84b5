/*
 * Writes whole files through POSIX calls and reports failure as an errno value, or as words for
 * output files. A replacement is built in a temporary beside the target, flushed, closed and then
 * renamed over it, so readers see the old content or the new, not a part. Flushing the folder is a
 * separate call, left to the caller.
 */
#include "platform/services/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace hotel {

namespace {
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take fewer bytes than offered, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
}  // namespace

int replaceFile(const std::filesystem::path& file, std::string_view bytes) {
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    // The temporary shares the target's folder because rename() cannot cross file systems.
    std::string temp = (dir / (file.filename().string() + ".XXXXXX")).string();
    // mkostemp fills in the X's inside `temp`, which from here on names the real file.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    // Flushed before the rename, or a crash could leave the final name on incomplete data.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

int syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is saved before close() can change it.
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

std::string writeOutputFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    int error = 0;
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (std::filesystem::is_directory(status)) return "it is a folder";
        // A device or FIFO is written in place, since a rename would put a plain file where it
        // stood.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) error = errno;
        else {
            if (!writeAll(fd, bytes)) error = errno;
            if (::close(fd) != 0 && error == 0) error = errno;
        }
    } else {
        error = replaceFile(file, bytes);
    }
    return error == 0 ? "" : std::generic_category().message(error);
}

}  // namespace hotel
