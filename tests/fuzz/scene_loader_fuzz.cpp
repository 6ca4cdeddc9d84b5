// Scene files and their templates: any bytes load or are refused with file:/pointer lines, never a crash.
// The input is a scene, optionally followed by "\n----\n" and a template the scene may include as "fuzz_t".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/core/assets.h"
#include "platform/scene_io/scene_loader.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path root;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "hotel-fuzz-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        fs::create_directories(root / "scenes" / "templates");
        // The game's own templates, so that seeds made from the real scenes load as they do in the game.
        std::error_code ec;
        for (const auto& t : fs::directory_iterator(fs::path(HOTEL_CONTENT_DIR) / "scenes" / "templates", ec))
            fs::create_symlink(t.path(), root / "scenes" / "templates" / t.path().filename(), ec);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void write(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    static const hotel::AssetCatalog assets({fs::path(HOTEL_CONTENT_DIR) / "art"}, {fs::path(HOTEL_CONTENT_DIR) / "sounds"});
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto cut = input.find("\n----\n");
    write(folder.root / "scenes" / "fuzz.json", input.substr(0, cut));
    write(folder.root / "scenes" / "templates" / "fuzz_t.json", cut == std::string_view::npos ? "" : input.substr(cut + 6));

    const hotel::SceneLoader loader(assets, folder.root / "scenes");
    const auto result = loader.loadFile(folder.root / "scenes" / "fuzz.json", "fuzz", nullptr);
    // All or nothing: a scene comes back exactly when nothing was wrong.
    if ((result.scene != nullptr) == !result.errors.empty()) __builtin_trap();
    return 0;
}
