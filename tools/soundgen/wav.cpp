// 16-bit mono PCM WAV output.
#include "soundgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "soundgen/recipe.h"

namespace hotel::soundgen {
namespace {

// Builds a complete WAV image in memory and then puts it on disk in one go. LittleEndian appends
// tags and integers low byte first, whatever the host's byte order; writeWav uses it for the
// header and the samples, then writes a temporary file and renames it to the target.
class LittleEndian {
public:
    void text(const char (&tag)[5]) { bytes_.insert(bytes_.end(), tag, tag + 4); }
    void u16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    std::vector<char> bytes_;
};

}  // namespace

void writeWav(const std::filesystem::path& path, std::span<const float> samples) {
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint32_t kBytesPerSample = kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);

    LittleEndian out;
    out.text("RIFF");
    // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, plus the samples.
    out.u32(36 + dataBytes);
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);
    out.u16(1);  // PCM
    out.u16(1);  // mono
    out.u32(kSampleRate);
    out.u32(kSampleRate * kBytesPerSample);
    out.u16(kBytesPerSample);
    out.u16(kBits);
    out.text("data");
    out.u32(dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends within 16 bits: 1 becomes 32767 and -1 becomes -32767.
        const long q = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767);
        out.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }

    // Writing beside the target leaves an existing output untouched if the write fails.
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(out.bytes().data(), static_cast<std::streamsize>(out.bytes().size()));
        // Closed before the test because buffered data may fail only when flushed.
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error(path.string() + ": cannot write the file");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error(path.string() + ": cannot write the file");
    }
}

}  // namespace hotel::soundgen
