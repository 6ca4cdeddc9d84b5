// Sound recipes: any bytes parse or are refused with one RecipeError, never a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "soundgen/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)hotel::soundgen::parseRecipe(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.sound");
    } catch (const hotel::soundgen::RecipeError&) {
    }
    return 0;
}
