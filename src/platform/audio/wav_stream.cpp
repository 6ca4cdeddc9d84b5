// WAV chunks walked by hand up to the samples, which are then read as they are needed.
#include "platform/audio/wav_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/services/guarded_read.h"

namespace hotel {

namespace {
// The header fields go through le16 and le32; the samples do not, because read() fills the
// caller's int16 array straight from the file.
static_assert(std::endian::native == std::endian::little, "WAV samples are read as they lie in the file");

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more cannot run into
// the sign bit of an int.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Moves forward by reading into a throwaway buffer: 10000 bytes go as 4096, 4096 and 1808. Zero
// bytes succeed without touching the file.
bool skip(GuardedFile& in, std::uint32_t bytes) {
    std::array<unsigned char, 4096> sink{};
    while (bytes > 0) {
        const std::uint32_t n = std::min<std::uint32_t>(bytes, sink.size());
        if (!in.read(sink.data(), n)) return false;
        bytes -= n;
    }
    return true;
}

// Reads up to the first sample; the file is left there.
std::optional<WavLayout> readLayout(GuardedFile& in, std::string& why) {
    // The four bytes between the two tags hold the RIFF size, which is not consulted.
    unsigned char head[12];
    if (!in.read(head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        why = "not a RIFF WAVE file";
        return std::nullopt;
    }
    WavLayout layout;
    bool format = false;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(chunk, sizeof chunk)) {
            why = "no samples in the file";
            return std::nullopt;
        }
        const std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fixed fields end at byte 16, so the lower bound keeps the reads at offsets 0 to
            // 15 inside the vector; the upper one limits what a damaged size can allocate.
            if (size < 16 || size > 1024) {
                why = "a format chunk of " + std::to_string(size) + " bytes";
                return std::nullopt;
            }
            // RIFF pads chunks to an even length: a size of 17 takes 18 bytes, and the next chunk
            // head starts after the pad.
            std::vector<unsigned char> fmt(size + (size & 1));
            if (!in.read(fmt.data(), fmt.size())) {
                why = "the format chunk is cut short";
                return std::nullopt;
            }
            const std::uint16_t tag = le16(&fmt[0]);
            constexpr std::uint16_t kPcm = 1, kExtensible = 0xFFFE;
            layout.channels = le16(&fmt[2]);
            // Clamped while still unsigned, so a huge rate becomes 1048576 instead of a negative
            // int.
            layout.sampleRate = static_cast<int>(std::min<std::uint32_t>(le32(&fmt[4]), 1u << 20));
            layout.bitsPerSample = le16(&fmt[14]);
            // An extensible header carries its real tag at offset 24, and the size test has to
            // come first because a 16-byte chunk ends before that.
            layout.pcm = tag == kPcm || (tag == kExtensible && size >= 26 && le16(&fmt[24]) == kPcm);
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size needs the format, and positive values here keep the division below
            // from dividing by zero.
            if (!format || layout.channels <= 0 || layout.bitsPerSample <= 0 || layout.sampleRate <= 0) {
                why = "samples before a usable format chunk";
                return std::nullopt;
            }
            // Bits round up to whole bytes: 16-bit stereo gives 2 * 2 = 4 bytes a frame, so 1000
            // bytes of data are 250 frames.
            const std::uint64_t frameBytes = static_cast<std::uint64_t>(layout.channels) * ((layout.bitsPerSample + 7) / 8);
            // A data size past the file's end (a writer that never came back to fill it in) ends at the file's end.
            layout.frames = static_cast<std::size_t>(std::min<std::uint64_t>(size, in.size()) / frameBytes);
            return layout;
        } else if (!skip(in, size + (size & 1))) {
            why = "a chunk runs past the end of the file";
            return std::nullopt;
        }
    }
}
}  // namespace

WavStream::WavStream(std::filesystem::path file, std::unique_ptr<GuardedFile> in, WavLayout layout)
    : file_(std::move(file)), in_(std::move(in)), layout_(layout), left_(layout.frames) {}
// Defaulted here and not in the header, where GuardedFile is incomplete and unique_ptr could not
// delete it.
WavStream::WavStream(WavStream&&) noexcept = default;
WavStream& WavStream::operator=(WavStream&&) noexcept = default;
WavStream::~WavStream() = default;

// Also answers for layouts that open() refuses, such as float samples.
std::optional<WavLayout> WavStream::layoutOf(const std::filesystem::path& file, std::string& why) {
    GuardedFile in(file, kMaxSoundFileBytes);
    if (!in.ok()) {
        why = "cannot read the file: " + in.error();
        return std::nullopt;
    }
    return readLayout(in, why);
}

std::optional<WavStream> WavStream::open(const std::filesystem::path& file, std::string& why) {
    auto in = std::make_unique<GuardedFile>(file, kMaxSoundFileBytes);
    if (!in->ok()) {
        why = "cannot read the file: " + in->error();
        return std::nullopt;
    }
    // Leaves the file at the first sample, which is where read() expects to begin.
    const auto layout = readLayout(*in, why);
    if (!layout) return std::nullopt;
    // Past this check read() can count on two-byte samples and at least one frame.
    if (!layout->streamable()) {
        why = "not 16-bit mono or stereo samples";
        return std::nullopt;
    }
    return WavStream(file, std::move(in), *layout);
}

std::size_t WavStream::read(std::int16_t* into, std::size_t frames) {
    const std::size_t n = std::min(frames, left_);
    // A moved-from stream still has its left_ count but no file, hence the second test.
    if (n == 0 || !in_) return 0;
    if (!in_->read(into, n * static_cast<std::size_t>(layout_.channels) * sizeof(std::int16_t))) {
        left_ = 0;  // cut short since it was opened: it ends here
        return 0;
    }
    left_ -= n;
    return n;
}

bool WavStream::rewind() {
    std::string why;
    auto again = open(file_, why);
    // A file replaced by one of another length or channel count is refused, since the layout
    // already given out would no longer fit. After a failure left_ is 0, so read() returns nothing
    // until a later rewind() succeeds.
    if (!again || again->layout_.frames != layout_.frames || again->layout_.channels != layout_.channels) {
        left_ = 0;
        return false;
    }
    *this = std::move(*again);
    return true;
}

}  // namespace hotel
