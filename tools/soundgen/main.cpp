// Entry point of soundgen, the sound synthesiser that renders the game's recipes at build time.
#include <iostream>
#include <string_view>
#include <vector>

#include "soundgen/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return hotel::soundgen::runSoundgen(args, std::cerr);
}
