// The soundgen command line: parse the recipe, render it, write the WAV.
#include "soundgen/cli.h"

#include <filesystem>
#include <stdexcept>

#include "soundgen/parser.h"
#include "soundgen/render.h"
#include "soundgen/wav.h"

namespace hotel::soundgen {

int runSoundgen(std::span<const std::string_view> args, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: soundgen RECIPE OUT.wav\n";
        return 2;
    }
    try {
        const Recipe recipe = loadRecipe(std::filesystem::path(args[0]));
        writeWav(std::filesystem::path(args[1]), render(recipe));
    } catch (const std::runtime_error& e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace hotel::soundgen
