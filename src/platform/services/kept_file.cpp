/*
 * Keeps one small file for its owner, who reads it, judges the text and later writes it back.
 * Reading goes through the guarded reader; a failure there, or a call to unusable() by the owner,
 * raises a flag that the next write acts on by renaming the old file out of the way. Writing then
 * replaces the file and flushes its folder. An empty path is accepted: reads give nothing and
 * writes fail with a log line.
 */
#include "platform/services/kept_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/services/guarded_read.h"
#include "platform/services/log.h"
#include "platform/services/whole_file.h"

namespace hotel {

namespace {

std::string errnoText(int error) { return std::generic_category().message(error); }

// Names that mkostemp makes from "<file>.XXXXXX".
bool isTemporaryOf(const std::string& name, const std::string& file) {
    constexpr std::size_t kRandomPart = 6;
    // For "prefs.json" a match has 10 + 1 + 6 = 17 characters, so "prefs.json.unreadable", with
    // 21, survives the cleaning.
    if (name.size() != file.size() + 1 + kRandomPart || name.compare(0, file.size() + 1, file + ".") != 0)
        return false;
    return std::all_of(name.end() - kRandomPart, name.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare name such as "prefs.json" has an empty parent, which could be neither listed nor
    // opened, so "." stands in for it.
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

}  // namespace

KeptFile::KeptFile(std::filesystem::path file, std::string what, Log& log)
    : file_(std::move(file)), what_(std::move(what)), log_(log) {
    removeStaleTemporaries();
}

void KeptFile::removeStaleTemporaries() const {
    if (file_.empty() || file_.filename().empty()) return;
    const std::string name = file_.filename().string();
    std::error_code ec;
    // The error_code forms keep this from throwing in the constructor: a folder that cannot be
    // listed just ends the loop.
    for (std::filesystem::directory_iterator it(folderOf(file_), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::error_code typeError;
        if (isTemporaryOf(entry, name) && it->is_regular_file(typeError)) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

std::optional<std::string> KeptFile::read(const std::string& otherwise) {
    if (file_.empty()) return std::nullopt;
    FileRead r = readGuarded(file_, kMaxKeptFileBytes);
    if (r.missing()) return std::nullopt;
    if (!r.ok()) {
        unusable("cannot read (" + r.error + ")", otherwise);
        return std::nullopt;
    }
    // Remembered before the caller judges the text, because an empty file fails to parse and
    // unusable() must then not have it set aside.
    readEmpty_ = r.bytes.empty();
    return std::move(r.bytes);
}

void KeptFile::unusable(const std::string& why, const std::string& otherwise) {
    unreadable_ = !readEmpty_;  // an empty file holds nothing to keep aside
    log_.error(where() + why + "; " + otherwise);
}

std::filesystem::path KeptFile::keptAsidePath() const {
    std::filesystem::path aside = file_;
    aside += ".unreadable";
    std::error_code ec;
    // Looks at the name itself without following links, so a dangling link also counts as taken
    // and is not replaced by the rename. Names are tried as ".unreadable", ".unreadable.1",
    // ".unreadable.2" until one is free.
    for (int n = 1; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n) {
        aside = file_;
        aside += ".unreadable." + std::to_string(n);
    }
    return aside;
}

bool KeptFile::moveUnreadableAside(const std::string& otherwise) {
    if (!unreadable_) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(file_, ec)) return true;  // the write itself fails and says so
    const auto aside = keptAsidePath();
    if (std::rename(file_.c_str(), aside.c_str()) != 0) {
        // The false returned here makes write() stop, so the unreadable file is not overwritten.
        // The flag stays set, and the next write tries the move again.
        failed("cannot move the unreadable file aside (" + errnoText(errno) + "); " + otherwise);
        return false;
    }
    log_.info(where() + "the unreadable file is kept as " + aside.string());
    unreadable_ = false;
    return true;
}

void KeptFile::failed(const std::string& message) {
    if (failureLogged_) return;
    failureLogged_ = true;
    log_.error(where() + message);
}

bool KeptFile::write(std::string_view bytes, const std::string& otherwise) {
    if (file_.empty() || file_.filename().empty()) {
        failed("no file to keep it in; " + otherwise);
        return false;
    }
    if (!moveUnreadableAside(otherwise)) return false;
    if (const int error = replaceFile(file_, bytes); error != 0) {
        failed("cannot write (" + errnoText(error) + "); " + otherwise);
        return false;
    }
    // By now the new content is in place under its name, so a failed flush is logged but still
    // counts as written.
    if (const int error = syncDirectory(folderOf(file_)); error != 0)
        failed("written, but the folder could not be flushed (" + errnoText(error) + ")");
    return true;
}

}  // namespace hotel
