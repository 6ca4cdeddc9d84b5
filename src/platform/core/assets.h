// Where the pictures and sound clips that asset ids name are looked up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/asset_ids.h"

namespace hotel {

// Answers whether an asset id names a file that exists; scene loads refuse ids that do not.
class AssetCatalog {
public:
    AssetCatalog() = default;
    AssetCatalog(std::vector<std::filesystem::path> artDirs, std::vector<std::filesystem::path> soundDirs)
        : artDirs_(std::move(artDirs)), soundDirs_(std::move(soundDirs)) {}

    // The file of a picture: <id>.svg, else <id>.png, in the first art folder that has it.
    std::filesystem::path spriteFile(const std::string& id) const;
    // The file of a clip: <id>.wav, else <id>.ogg, else a recipe <id>.sound that the build renders.
    std::filesystem::path clipFile(const std::string& id) const;
    bool hasSprite(const std::string& id) const { return !spriteFile(id).empty(); }
    bool hasClip(const std::string& id) const { return !clipFile(id).empty(); }

    const std::vector<std::filesystem::path>& artDirs() const { return artDirs_; }
    const std::vector<std::filesystem::path>& soundDirs() const { return soundDirs_; }

private:
    std::vector<std::filesystem::path> artDirs_;
    std::vector<std::filesystem::path> soundDirs_;
};

}  // namespace hotel
