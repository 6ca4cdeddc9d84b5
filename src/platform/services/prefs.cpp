// Stored preferences: loading, and saving them whole (whole_file.h).
#include "platform/services/prefs.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/services/whole_file.h"

namespace hotel {

namespace {

std::string errnoText(int error) { return std::generic_category().message(error); }

// Names that mkostemp makes from "<file>.XXXXXX".
bool isTemporaryOf(const std::string& name, const std::string& file) {
    constexpr std::size_t kRandomPart = 6;
    if (name.size() != file.size() + 1 + kRandomPart || name.compare(0, file.size() + 1, file + ".") != 0)
        return false;
    return std::all_of(name.end() - kRandomPart, name.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    removeStaleTemporaries();
    load();
}

int Prefs::getInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Prefs::has(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::removeStaleTemporaries() const {
    if (file_.empty() || file_.filename().empty()) return;
    const auto dir = file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    const std::string name = file_.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::error_code typeError;
        if (isTemporaryOf(entry, name) && it->is_regular_file(typeError)) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

std::filesystem::path Prefs::keptAsidePath() const {
    std::filesystem::path aside = file_;
    aside += ".unreadable";
    std::error_code ec;
    for (int n = 1; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n) {
        aside = file_;
        aside += ".unreadable." + std::to_string(n);
    }
    return aside;
}

bool Prefs::moveUnreadableAside() {
    if (!unreadable_) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(file_, ec)) return true;  // the write itself fails and says so
    const auto aside = keptAsidePath();
    if (std::rename(file_.c_str(), aside.c_str()) != 0) {
        writeFailed("cannot move the unreadable file aside (" + errnoText(errno) + "); kept in memory only");
        return false;
    }
    log_.info("prefs: " + file_.string() + ": the unreadable file is kept as " + aside.string());
    unreadable_ = false;
    return true;
}

void Prefs::writeFailed(const std::string& message) {
    if (writeFailureLogged_) return;
    writeFailureLogged_ = true;
    log_.error("prefs: " + file_.string() + ": " + message);
}

void Prefs::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void Prefs::load() {
    const std::string where = "prefs: " + file_.string() + ": ";
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    unreadable_ = true;  // until it has been read whole
    if (ec || status.type() != std::filesystem::file_type::regular) {
        log_.error(where + "cannot read (not a regular file); starting with no preferences");
        return;
    }

    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        log_.error(where + "cannot read; starting with no preferences");
        return;
    }
    if (text.str().empty()) unreadable_ = false;  // nothing in it to keep

    const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false,
                                            /*ignore_comments=*/true);
    if (json.is_discarded()) {
        log_.error(where + "not valid JSON; starting with no preferences");
        return;
    }
    if (!json.is_object()) {
        log_.error(where + "not a JSON object; starting with no preferences");
        return;
    }
    unreadable_ = false;

    std::string skipped;
    for (const auto& [key, value] : json.items()) {
        bool fits = false;
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        } else if (value.is_number_integer()) {
            const auto n = value.get<std::int64_t>();
            fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        }
        if (fits) {
            values_[key] = value.get<int>();
        } else {
            skipped += (skipped.empty() ? "'" : ", '") + key + "'";
        }
    }
    if (!skipped.empty()) log_.error(where + "skipped values that are not whole numbers: " + skipped);
}

void Prefs::save() {
    if (file_.empty() || file_.filename().empty()) {
        writeFailed("no file to store preferences in; kept in memory only");
        return;
    }

    std::string bytes;
    try {
        bytes = nlohmann::json(values_).dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        log_.error("prefs: " + file_.string() + ": cannot store these keys (" + e.what() + "); kept in memory only");
        return;
    }
    if (!moveUnreadableAside()) return;

    if (const int error = replaceFile(file_, bytes); error != 0) {
        writeFailed("cannot write (" + errnoText(error) + "); kept in memory only");
        return;
    }
    const auto dir = file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    if (const int dirError = syncDirectory(dir); dirError != 0) {
        writeFailed("written, but the folder could not be flushed (" + errnoText(dirError) + ")");
    }
}

std::filesystem::path defaultPrefsFile() {
    const std::unique_ptr<char, decltype(&SDL_free)> folder(SDL_GetPrefPath("hotel-play", "hotel"), SDL_free);
    if (!folder) return {};
    return std::filesystem::path(folder.get()) / "prefs.json";
}

}  // namespace hotel
