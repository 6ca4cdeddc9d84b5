/*
 * Reads the desktop ad network's settings from the "ads" section of a JSON file, starting from
 * defaults and replacing just the values that pass their check. A bad value adds a line to the
 * problem list and leaves the rest of the section in use. Values common to the formats are applied
 * first, then each format's own object on top. loadAdNetworkSettings() finds the section and puts
 * the file's name in front of the messages.
 */
#include "platform/ads/ad_network_settings.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/services/content_file.h"

namespace hotel {

namespace {

using nlohmann::json;

constexpr int kMinInt = std::numeric_limits<int>::min(), kMaxInt = std::numeric_limits<int>::max();

// Each reader method leaves its output untouched when the key is absent or the value is refused,
// so the caller's default survives. The problem list is borrowed and must outlive the reader.
class Reader {
public:
    Reader(std::vector<std::string>& problems) : problems_(problems) {}

    // Both bounds are allowed values: a fillRate of 0 or 1 passes and 1.5 is reported.
    void number(const json& j, const char* key, double& out, const std::string& where, double lo, double hi) {
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
            return problem(where, key, "a number from " + trim(lo) + " to " + trim(hi));
        out = v.get<double>();
    }
    void text(const json& j, const char* key, std::string& out, const std::string& where) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) return problem(where, key, "a text");
        out = j[key].get<std::string>();
    }
    void flag(const json& j, const char* key, bool& out, const std::string& where) {
        if (!j.contains(key)) return;
        if (!j[key].is_boolean()) return problem(where, key, "true or false");
        out = j[key].get<bool>();
    }
    // An error is { "code": N, "message": "..." }; null clears it.
    void error(const json& j, const char* key, std::optional<AdError>& out, const std::string& where) {
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (v.is_null()) return out.reset();
        // A code out of an int's range is refused as read, not wrapped into another code.
        const auto code = v.is_object() ? wholeNumberIn(v.value("code", json()), kMinInt, kMaxInt) : std::nullopt;
        // The code is tested first for a reason: value() throws on anything but an object, and a
        // value that is no object has already left the code empty.
        if (!code || !v.value("message", json()).is_string())
            return problem(where, key, "null or { \"code\": whole number, \"message\": text }");
        out = AdError{*code, v["message"].get<std::string>()};
    }
    // The amount must be a JSON integer, so 1.5 is refused. The parser keeps non-negative integers
    // as unsigned, hence the extra upper check: 9223372036854775807 passes and 9223372036854775808
    // does not. A value that is no object becomes null and fails before the currency is looked up.
    void paid(const json& j, AdValue& out, const std::string& where) {
        if (!j.contains("paid")) return;
        const json& v = j["paid"];
        const json value = v.is_object() ? v.value("value", json()) : json();
        // Past an int64 the number would wrap.
        const bool fits = value.is_number_integer() &&
                          (!value.is_number_unsigned() ||
                           value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
        if (!fits || !v.value("currencyCode", json()).is_string())
            return problem(where, "paid", "{ \"value\": whole number, \"currencyCode\": text }");
        out = AdValue{value.get<std::int64_t>(), v["currencyCode"].get<std::string>()};
    }
    void format(const json& j, AdFormatSettings& f, const std::string& where) {
        number(j, "fillRate", f.fillRate, where, 0, 1);
        number(j, "loadSeconds", f.loadSeconds, where, 0, 3600);
        error(j, "loadError", f.loadError, where);
        error(j, "showError", f.showError, where);
        paid(j, f.paid, where);
        text(j, "response", f.response, where);
    }

private:
    // std::to_string writes six decimals: 0.25 becomes "0.250000" and then "0.25". For 3600 the
    // point stops the stripping of zeros, leaving "3600.", and the point is removed next, so the
    // whole number keeps its own zeros.
    static std::string trim(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    void problem(const std::string& where, const char* key, const std::string& expected) {
        problems_.push_back("/ads" + where + "/" + key + ": expected " + expected + "; the default is kept");
    }
    std::vector<std::string>& problems_;
};

constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded};

}  // namespace

AdNetworkSettings readAdNetworkSettings(const json& section, std::vector<std::string>& problems) {
    AdNetworkSettings s;
    if (!section.is_object()) {
        problems.push_back("/ads: expected an object; the defaults are used");
        return s;
    }
    Reader r(problems);
    r.flag(section, "startFails", s.startFails, "");
    r.number(section, "startSeconds", s.startSeconds, "", 0, 3600);
    r.number(section, "rewardSeconds", s.rewardSeconds, "", 0, 3600);
    // The reader writes doubles, so the default goes in through a local and comes back unchanged
    // if the key is absent or refused.
    double ppp = s.pixelsPerPoint;
    r.number(section, "pixelsPerPoint", ppp, "", 0.25, 8);
    s.pixelsPerPoint = static_cast<float>(ppp);
    // The upper bound is the largest 32-bit unsigned value, which a double holds exactly. The cast
    // back cuts off a fraction: 7.9 becomes 7.
    double seed = static_cast<double>(s.seed);
    r.number(section, "seed", seed, "", 0, 4294967295.0);
    s.seed = static_cast<std::uint64_t>(seed);
    if (section.contains("reward")) {
        const json& v = section["reward"];
        const auto amount = v.is_object() ? wholeNumberIn(v.value("amount", json()), kMinInt, kMaxInt) : std::nullopt;
        if (amount && v.value("type", json()).is_string())
            s.reward = {v["type"].get<std::string>(), *amount};
        else
            problems.push_back("/ads/reward: expected { \"type\": text, \"amount\": whole number }; the default is kept");
    }
    // This pass has to come before the formats' own objects. With fillRate 0.5 in the section and
    // 0.2 in one format's object, that format ends at 0.2 and the others at 0.5. In the same way a
    // null loadError in the object lifts a shared error for that format.
    for (AdFormat f : kFormats) r.format(section, s.of(f), "");
    for (AdFormat f : kFormats) {
        const char* name = formatName(f);
        if (!section.contains(name)) continue;
        const json& sub = section[name];
        // A malformed object costs this format its own values; it keeps the shared ones, and the
        // remaining formats are still read.
        if (!sub.is_object()) {
            problems.push_back(std::string("/ads/") + name + ": expected an object; ignored");
            continue;
        }
        r.format(sub, s.of(f), std::string("/") + name);
        // The test unit is read from a format's own object and has no shared form.
        r.text(sub, "testUnit", s.testUnits[f], std::string("/") + name);
    }
    return s;
}

AdNetworkSettings loadAdNetworkSettings(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    // A file that does not exist means defaults without a problem. symlink_status looks at the
    // link itself, so a dangling link is not taken for a missing file, and the error_code overload
    // reports failure without throwing.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return {};
    json doc;
    // A file that cannot be read or is not JSON is the settings reader's problem to report (settings_file.h).
    if (!readContentFile(file, doc).empty() || !doc.is_object() || !doc.contains("ads")) return {};
    // Messages are gathered separately so that the file can be put in front, as in
    // "settings.json:/ads/seed: expected a number from 0 to 4294967295; the default is kept".
    // Entries already in the caller's list stay as they are.
    std::vector<std::string> found;
    AdNetworkSettings s = readAdNetworkSettings(doc["ads"], found);
    for (auto& p : found) problems.push_back(file.string() + ":" + p);
    return s;
}

}  // namespace hotel
