// What a scene-file load carries along: the file being read, every problem found, and links to resolve.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hotel {

class AssetCatalog;
class SceneObject;

class LoadContext {
public:
    // Binds a link once its target is found: `to` points at what the link fills in (a Ref, an event entry),
    // `with` at what the step needs besides; false, with the reason, when the target will not do.
    struct Bind {
        bool (*step)(void* to, const void* with, SceneObject& target, std::string& whyNot);
        void* to;
        const void* with = nullptr;
        bool operator()(SceneObject& target, std::string& whyNot) const { return step(to, with, target, whyNot); }
    };

    LoadContext(std::string file, const AssetCatalog& assets) : file_(std::move(file)), assets_(&assets) {}

    const std::string& file() const { return file_; }
    void setFile(std::string file) { file_ = std::move(file); }
    const AssetCatalog& assets() const { return *assets_; }

    void error(const std::string& pointer, const std::string& message) {
        errors_.push_back(file_ + ":" + (pointer.empty() ? "/" : pointer) + ": " + message);
    }
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    struct PendingLink {
        std::string file, pointer, path;
        SceneObject* holder;
        Bind bind;
    };
    // A link by path ("panel3/doors/door1" from the scene root, "./x" from the holder) bound once all
    // objects exist.
    void link(const std::string& pointer, std::string path, SceneObject& holder, Bind bind) {
        links_.push_back({file_, pointer, std::move(path), &holder, bind});
    }
    std::vector<PendingLink>& links() { return links_; }
    // What is wrong with each picture id met so far ("" for nothing), so that a picture shown by many
    // objects (the gate's ten keys) is looked at once per load.
    std::map<std::string, std::string>& pictureProblems() { return pictureProblems_; }

private:
    std::string file_;
    const AssetCatalog* assets_;
    std::vector<std::string> errors_;
    std::vector<PendingLink> links_;
    std::map<std::string, std::string> pictureProblems_;
};

}  // namespace hotel
