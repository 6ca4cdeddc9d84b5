// How the engine reads a named scene. The scene files' floor installs its reader before main, as the
// component classes register themselves, so that the engine knows no file format.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace hotel {

class AssetCatalog;
class Engine;

struct LoadResult {
    std::unique_ptr<Scene> scene;     // null when there were problems
    std::vector<std::string> errors;  // "file:/json/pointer: message", every problem found
};

using SceneReader = LoadResult (*)(const AssetCatalog& assets, const std::filesystem::path& scenesDir,
                                   const std::string& name, Engine& engine);

// Installs the reader of the process; returns true, so that a static initialiser can call it.
bool installSceneReader(SceneReader reader);
// The installed reader, or null when none is.
SceneReader installedSceneReader();

}  // namespace hotel
