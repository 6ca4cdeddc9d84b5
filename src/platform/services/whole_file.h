// Writing a file whole or not at all, with every step checked through its close (a full disk is an error).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hotel {

// Replaces `file` with `bytes`: written beside it as "<file>.XXXXXX", flushed to the disk, closed and renamed
// over it, so a reader never sees half a file and a failed write leaves the old one. Returns 0 or the errno
// of the step that failed; the temporary is gone then.
int replaceFile(const std::filesystem::path& file, std::string_view bytes);

// Flushes a folder's entries (a rename is durable only then). Returns 0 or the errno.
int syncDirectory(const std::filesystem::path& dir);

// Writes `bytes` to `file` for the command line: a plain file is replaced whole, anything else that is there
// (a pipe, a terminal) is written through. Returns "" or why not, in words.
std::string writeOutputFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace hotel
