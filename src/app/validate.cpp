/*
 * Checks a content folder, or a folder of scenes, and returns 0 when nothing is wrong and 1
 * otherwise. The scenes are validated against a catalog of pictures and sounds, and when the
 * content around them is known its physics and settings files are read too. Problems collect in
 * one list, so a single run reports them all.
 */
#include "app/validate.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/paths.h"
#include "platform/ads/ad_network_settings.h"
#include "platform/core/assets.h"
#include "platform/physics/layer_table.h"
#include "platform/scene_io/scene_loader.h"
#include "platform/services/settings_file.h"

namespace hotel {

int validateContent(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        err << dir.string() << ": not a folder\n";
        return 1;
    }
    // A content folder holds scenes/; a scenes folder named so is checked with the content around it.
    std::optional<std::filesystem::path> content;
    // For a bare folder of scenes `content` stays empty, and then physics.json and settings.json
    // are not checked.
    std::filesystem::path scenes = dir;
    if (std::filesystem::is_directory(dir / "scenes", ec)) {
        content = dir;
        scenes = dir / "scenes";
    } else if (dir.filename() == "scenes" && std::filesystem::is_directory(dir.parent_path() / "art", ec)) {
        content = dir.parent_path();
    }
    // A bare folder of scenes names the shipped pictures and sounds.
    const std::filesystem::path assetsFrom = content.value_or(contentDir());
    const AssetCatalog assets({assetsFrom / "art"}, {generatedSoundsDir(), assetsFrom / "sounds"});

    std::vector<std::string> problems = SceneLoader(assets, scenes).validate(scenes);
    if (content) {
        // These loads are run for the problems they add; their results are not used.
        LayerTable::load(*content / "physics.json", problems);
        std::map<std::string, std::string> settings;
        readSettings(*content / "settings.json", settings, problems);
        loadAdNetworkSettings(*content / "settings.json", problems);
    }
    if (problems.empty()) {
        out << "all of " << dir.string() << " is good\n";
        return 0;
    }
    for (auto& p : problems) err << p << "\n";
    return 1;
}

}  // namespace hotel
