/*
 * Turns an asset id into a file path by trying each folder in turn. An id that is refused or
 * matches nothing gives an empty path, which hasSprite and hasClip take as absent.
 */
#include "platform/core/assets.h"

namespace hotel {

namespace {
// Ids are plain names, optionally in sub-folders; anything that could leave the folder is refused.
bool safeId(const std::string& id) {
    if (id.empty() || id.front() == '/' || id.find('\\') != std::string::npos) return false;
    for (auto& part : std::filesystem::path(id))
        if (part == "..") return false;
    return true;
}

std::filesystem::path firstExisting(const std::vector<std::filesystem::path>& dirs, const std::string& id,
                                    std::initializer_list<const char*> extensions) {
    if (!safeId(id)) return {};
    std::error_code ec;
    for (auto& dir : dirs)
        for (auto* ext : extensions) {
            // Folder order outranks extension order: a .png in the first folder beats an .svg in
            // the second.
            auto p = dir / (id + ext);
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    return {};
}
}  // namespace

std::filesystem::path AssetCatalog::spriteFile(const std::string& id) const {
    return firstExisting(artDirs_, id, {".svg", ".png"});
}

std::filesystem::path AssetCatalog::clipFile(const std::string& id) const {
    return firstExisting(soundDirs_, id, {".wav", ".ogg", ".sound"});
}

}  // namespace hotel
