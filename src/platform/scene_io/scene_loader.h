// Reads scene files (JSON under content/scenes) into scenes; a file with any problem is refused whole.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/scene.h"
#include "platform/core/scene_reader.h"

namespace hotel {

class Engine;

class SceneLoader {
public:
    SceneLoader(const AssetCatalog& assets, std::filesystem::path scenesDir)
        : assets_(assets), scenesDir_(std::move(scenesDir)) {}

    // Loads content/scenes/<name>.json; templates come from content/scenes/templates/<name>.json.
    LoadResult load(const std::string& name, Engine* engine) const;
    LoadResult loadFile(const std::filesystem::path& file, const std::string& sceneName, Engine* engine) const;
    // Checks every scene file of a folder; returns all problems of all files (a folder without any is one).
    std::vector<std::string> validate(const std::filesystem::path& dir) const;

private:
    LoadResult loadChecked(const std::filesystem::path& file, const std::string& sceneName, Engine* engine) const;
    const AssetCatalog& assets_;
    std::filesystem::path scenesDir_;
};

// A scene or template name is a plain name: letters, digits, '_', '-', ' ', '(' and ')' only.
bool isPlainName(const std::string& name);

}  // namespace hotel
