// The hotel binary: play in a window, run headless with scripted input, or validate scene files.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/render/pixel_memory.h"

int main(int argc, char** argv) {
    hotel::useHugePagesForSdl();
    std::vector<std::string> args(argv + 1, argv + argc);
    return hotel::runCommand(args, std::cout, std::cerr);
}
