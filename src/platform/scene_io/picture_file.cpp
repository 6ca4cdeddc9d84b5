#include "platform/core/assets.h"
#include "platform/scene_io/picture_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "platform/services/guarded_read.h"

namespace hotel {

namespace {

constexpr std::size_t kSvgHeaderBytes = 64 * 1024;  // the root tag follows at most a prolog and comments

// A length attribute as nanosvg reads it for the root: a plain number or px; other units are not sizes here.
// Absent or in another unit is none; a number no float holds (1e400) is NaN, refused as the run would.
std::optional<float> svgLength(const std::string& tag, const std::string& name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        // A match counts only after whitespace and before '=', so the search for width passes over
        // stroke-width="2".
        const bool boundary = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (!boundary || p >= tag.size() || tag[p] != '=') {
            at += name.size();
            continue;
        }
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        constexpr float kBad = std::numeric_limits<float>::quiet_NaN();
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return kBad;
        const char quote = tag[p++];
        const std::size_t end = tag.find(quote, p);
        if (end == std::string::npos) return kBad;
        const std::string value = tag.substr(p, end - p);
        float v = 0;
        auto [rest, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec == std::errc::result_out_of_range) return kBad;  // 1e400: the rasteriser would take infinity
        // Text that does not begin with a number, such as "auto", counts as absent, which lets
        // svgInfo turn to the viewBox.
        if (ec != std::errc()) return std::nullopt;
        const std::string unit(rest, value.data() + value.size());
        if (!unit.empty() && unit != "px") return std::nullopt;  // "100%": the viewBox gives the size
        return v;
    }
    return std::nullopt;
}

std::optional<Vec2> svgViewBoxSize(const std::string& tag) {
    const auto at = tag.find("viewBox");
    if (at == std::string::npos) return std::nullopt;
    const auto open = tag.find_first_of("\"'", at);
    if (open == std::string::npos) return std::nullopt;
    const auto close = tag.find(tag[open], open + 1);
    if (close == std::string::npos) return std::nullopt;
    std::string box = tag.substr(open + 1, close - open - 1);
    // from_chars skips no separators, so commas become spaces and the loop below steps over spaces
    // before each number. "0,0,200,100" gives 200 by 100; the first two numbers are the origin and
    // are read only to get past them.
    for (char& c : box)
        if (c == ',') c = ' ';
    std::array<float, 4> n{};
    const char* p = box.data();
    const char* end = box.data() + box.size();
    for (float& x : n) {
        while (p < end && *p == ' ') ++p;
        auto [next, ec] = std::from_chars(p, end, x);
        if (ec != std::errc()) return std::nullopt;
        p = next;
    }
    return Vec2{n[2], n[3]};
}

std::optional<PictureInfo> svgInfo(const std::string& head, std::string& why) {
    std::size_t at = 0;
    while ((at = head.find("<svg", at)) != std::string::npos) {
        // The tag name must end right after "<svg", so <svgfoo> is passed over. At the end of the
        // text '\0' matches neither test, and the search runs on to npos.
        const char after = at + 4 < head.size() ? head[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(after)) || after == '>') break;
        at += 4;
    }
    if (at == std::string::npos) {
        why = "no <svg> element at its start";
        return std::nullopt;
    }
    const auto close = head.find('>', at);
    if (close == std::string::npos) {
        why = "its <svg> element is cut off";
        return std::nullopt;
    }
    const std::string tag = head.substr(at, close - at);
    auto w = svgLength(tag, "width"), h = svgLength(tag, "height");
    // None and NaN part ways here: a length that is none may still come from the viewBox, while
    // NaN refuses the picture even when a viewBox is present.
    for (auto [length, name] : {std::pair{w, "width"}, std::pair{h, "height"}})
        if (length && std::isnan(*length)) {
            why = std::string("its <svg> element's ") + name + " is not a number of pixels";
            return std::nullopt;
        }
    if (!w || !h) {
        auto box = svgViewBoxSize(tag);
        if (!box) {
            why = "its <svg> element has neither width and height in pixels nor a viewBox";
            return std::nullopt;
        }
        // Each side falls back by itself: width="300" without a height, over a viewBox of "0 0 200
        // 100", gives 300 by 100.
        w = w ? w : box->x;
        h = h ? h : box->y;
    }
    // Kept as a negated test because NaN fails every comparison; a NaN side from the viewBox is
    // therefore refused too, which `*w <= 0 || ...` would let through.
    if (!(*w > 0 && *h > 0 && *w <= kMaxPictureSide && *h <= kMaxPictureSide)) {
        why = "its size is not a positive number of pixels up to " + std::to_string(static_cast<int>(kMaxPictureSide));
        return std::nullopt;
    }
    return PictureInfo{PictureKind::Svg, {*w, *h}};
}

std::optional<PictureInfo> pngInfo(const std::string& head, std::string& why) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), then width and height
    // (4 each). The length test comes first so that no later read runs past the end.
    if (head.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), head.begin(),
                                        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }) ||
        head.compare(12, 4, "IHDR") != 0) {
        why = "not a PNG file";
        return std::nullopt;
    }
    // PNG stores its numbers with the highest byte first: 00 00 01 2C is 1 * 256 + 44 = 300. Each
    // byte is widened to 32 bits before the shift, so a high top byte cannot overflow a signed
    // int.
    auto be32 = [&](std::size_t i) {
        return (std::uint32_t{byte(i)} << 24) | (std::uint32_t{byte(i + 1)} << 16) | (std::uint32_t{byte(i + 2)} << 8) |
               std::uint32_t{byte(i + 3)};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        why = "its size is not a positive number of pixels up to " + std::to_string(static_cast<int>(kMaxPictureSide));
        return std::nullopt;
    }
    return PictureInfo{PictureKind::Png, {static_cast<float>(w), static_cast<float>(h)}};
}

}  // namespace

std::string svgComplexityProblem(std::string_view text) {
    std::size_t elements = 0, stops = 0;
    // Only a '<' followed by a letter opens an element, so closing tags, comments and the <?xml
    // prolog are not counted. "<g><stop/></g>" is two elements, one of them a stop.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at + 1]))) continue;
        ++elements;
        if (text.compare(at + 1, 4, "stop") == 0) ++stops;
    }
    if (stops > kMaxSvgGradientStops)
        return "it has " + std::to_string(stops) + " gradient stops, more than the " +
               std::to_string(kMaxSvgGradientStops) + " a picture may have";
    if (elements > kMaxSvgElements)
        return "it has " + std::to_string(elements) + " elements, more than the " + std::to_string(kMaxSvgElements) +
               " a picture may have";
    return "";
}

std::optional<PictureInfo> readPictureInfo(const std::filesystem::path& file, std::string& why) {
    const FileRead read = readGuarded(file, kMaxArtFileBytes);
    if (!read.ok()) {
        why = "cannot be read: " + read.error;
        return std::nullopt;
    }
    return pictureInfoOf(file, read.bytes, why);
}

std::optional<PictureInfo> pictureInfoOf(const std::filesystem::path& file, const std::string& bytes,
                                         std::string& why) {
    if (bytes.empty()) {
        why = "is empty";
        return std::nullopt;
    }
    if (file.extension() == ".png") return pngInfo(bytes, why);
    // The whole text is counted, since elements may sit anywhere in it; only the search for the
    // root tag is cut to the header bytes. The assignment also leaves `why` empty when the count
    // passes.
    if (why = svgComplexityProblem(bytes); !why.empty()) return std::nullopt;
    return svgInfo(bytes.substr(0, kSvgHeaderBytes), why);
}

std::string pictureProblem(const std::filesystem::path& file) {
    std::string why;
    return readPictureInfo(file, why) ? std::string() : why;
}

Vec2 NativeSizes::of(const SpriteId& sprite) const {
    constexpr Vec2 kUnknown{100, 100};
    if (sprite.empty()) return kUnknown;
    if (auto it = known_.find(sprite.id); it != known_.end()) return it->second;
    std::string why;
    const auto info = readPictureInfo(assets_->spriteFile(sprite.id), why);
    const Vec2 size = info ? info->size : kUnknown;
    // A failed read is remembered as well, so a broken picture costs one read and keeps the 100 by
    // 100 size for as long as this object lives.
    known_.emplace(sprite.id, size);
    return size;
}

// The result keeps a pointer to `assets`, so the catalog must outlive it and its copies.
NativeSizes nativeSizeLookup(const AssetCatalog& assets) { return NativeSizes(assets); }

}  // namespace hotel
