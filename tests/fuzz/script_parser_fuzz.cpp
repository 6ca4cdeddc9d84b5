// Scripted input: any bytes parse or are refused with one ScriptError, never a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto script = hotel::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
        for (const auto& step : script.steps) (void)step.frames();
    } catch (const hotel::ScriptError&) {
    }
    return 0;
}
