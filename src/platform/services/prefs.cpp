// Stored preferences: loading, and saving them whole (kept_file.h).
#include "platform/services/log.h"
#include "platform/services/prefs.h"

#include <SDL.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

namespace hotel {

namespace {
constexpr const char* kOnlyInMemory = "kept in memory only";
constexpr const char* kStartEmpty = "starting with no preferences";
}  // namespace

// Loading happens in the body, once the file, the log and the map it uses have been built.
Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file), "prefs", log), log_(log) { load(); }

int Prefs::getInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Prefs::has(const std::string& key) const { return values_.count(key) != 0; }

std::filesystem::path Prefs::keptAsidePath() const { return file_.keptAsidePath(); }

void Prefs::setInt(const std::string& key, int value) {
    // Memory changes first, so the new value holds for this run even when saving fails.
    values_[key] = value;
    save();
}

void Prefs::load() {
    const std::optional<std::string> text = file_.read(kStartEmpty);
    if (!text) return;  // a first run, or logged
    // With exceptions off, bad text comes back as a discarded value, tested next. An empty file
    // also ends up there.
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (json.is_discarded()) return file_.unusable("not valid JSON", kStartEmpty);
    if (!json.is_object()) return file_.unusable("not a JSON object", kStartEmpty);

    std::string skipped;
    for (const auto& [key, value] : json.items()) {
        bool fits = false;
        // Unsigned numbers are tested first because is_number_integer() is true for them too, and
        // reading 18446744073709551615 as a signed 64-bit number would give -1, which seems to
        // fit. Here 3000000000 exceeds 2147483647 and is skipped; 2.0 is stored as a float and
        // matches neither branch.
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
    if (!skipped.empty())
        log_.error("prefs: " + file_.file().string() + ": skipped values that are not whole numbers: " + skipped);
}

void Prefs::save() {
    std::string bytes;
    try {
        bytes = nlohmann::json(values_).dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        // dump() throws when a key is not valid UTF-8. Returning before the write leaves the file
        // on disk as it was.
        log_.error("prefs: " + file_.file().string() + ": cannot store these keys (" + e.what() + "); " + kOnlyInMemory);
        return;
    }
    // The result can be ignored because KeptFile logs the failure itself.
    file_.write(bytes, kOnlyInMemory);
}

std::filesystem::path defaultPrefsFile() {
    const std::unique_ptr<char, decltype(&SDL_free)> folder(SDL_GetPrefPath("hotel-play", "hotel"), SDL_free);
    // An empty path still makes a working Prefs: loading finds nothing, and values live in memory
    // only.
    if (!folder) return {};
    return std::filesystem::path(folder.get()) / "prefs.json";
}

}  // namespace hotel
