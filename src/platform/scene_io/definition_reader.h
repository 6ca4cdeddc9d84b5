// Turns scene entries into object definitions: follows "include" into content/scenes/templates, puts the
// entry's "with" arguments into the template's "${name}"s, and lays the including entry over the template,
// deep (children by name, components by kind, fields by name; "addChildren" and "addComponents" after the
// template's own, "removeChildren" leaves some of its children out).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/scene_bounds.h"
#include "platform/services/content_file.h"
#include "platform/scene_io/load_context.h"
#include "platform/scene_io/object_def.h"

namespace hotel {

// Deeper nesting of objects is refused: no scene needs it, and it keeps loading bounded.
inline constexpr int kMaxObjectDepth = 64;
// Templates including templates: a longer chain is refused.
inline constexpr int kMaxIncludeChain = 16;

class DefinitionReader {
public:
    DefinitionReader(LoadContext& ctx, std::filesystem::path templatesDir)
        : ctx_(ctx), templatesDir_(std::move(templatesDir)) {}

    // Reads one entry of "objects" or "children"; nothing on a problem (reported to the context).
    std::optional<ObjectDef> read(const nlohmann::json& entry, const std::string& file, const std::string& ptr,
                                  int depth);

private:
    enum class Mode { Define, Override };

    void apply(ObjectDef& def, const nlohmann::json& entry, const std::string& file, const std::string& ptr,
               int depth, Mode mode, bool& ok);
    void applyChildren(ObjectDef& def, const nlohmann::json& list, const std::string& file, const std::string& ptr,
                       int depth, Mode mode, bool& ok);
    void applyComponents(ObjectDef& def, const nlohmann::json& list, const std::string& file,
                         const std::string& ptr, Mode mode, bool& ok);
    void addChildren(ObjectDef& def, const nlohmann::json& list, const std::string& file, const std::string& ptr,
                     int depth, bool& ok);
    void removeChildren(ObjectDef& def, const nlohmann::json& list, const std::string& file, const std::string& ptr,
                        bool& ok);
    const nlohmann::json* templateDoc(const std::string& name, const std::filesystem::path& file,
                                      const std::string& includer, const std::string& ptr);
    const nlohmann::json* withArguments(const nlohmann::json& doc, const std::string& name,
                                        const std::string& tfile, const nlohmann::json& entry,
                                        const std::string& file, const std::string& ptr);
    void error(const std::string& file, const std::string& ptr, const std::string& message);

    LoadContext& ctx_;
    std::filesystem::path templatesDir_;
    // Parsed once per load; the documents never move, so origins may point into them (null: unreadable).
    std::map<std::string, std::unique_ptr<const nlohmann::json>> templates_;
    std::set<std::string> including_;
    std::map<std::string, bool> takesArguments_;  // by template: whether any text of it holds "${"
    // Templates with their arguments put in; as stable as the documents they were made from.
    std::vector<std::unique_ptr<const nlohmann::json>> expanded_;
    std::size_t objects_ = 0;  // defined so far, through every template
    std::map<std::string, std::size_t> templateWeight_;  // by template: what a copy of it costs
    std::size_t expandedWeight_ = 0;                     // of every copy made with arguments
    std::vector<std::pair<std::string, std::string>> includeSites_;  // file and pointer of each open include
};

}  // namespace hotel
