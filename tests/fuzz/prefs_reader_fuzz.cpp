// The prefs file: any bytes are read or logged as unreadable, never a crash; what is read writes back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "hotel-fuzz-prefs-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    const fs::path file = dir / "prefs.json";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    hotel::Log log(16);
    log.setEcho(false);
    const hotel::Prefs prefs(file, log);
    const auto values = prefs.all();
    if (!values.empty()) {
        hotel::Prefs writer(file, log);
        writer.setInt("fuzz", 1);
        auto expected = values;
        expected["fuzz"] = 1;
        if (hotel::Prefs(file, log).all() != expected) __builtin_trap();  // a round trip loses nothing
    }
    return 0;
}
