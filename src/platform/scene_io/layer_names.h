// The names that content/physics.json gives the object layers ("layers": {"guests": 11, ...}), so that
// scenes, templates and the physics pair lists write a layer by what it is for; numbers stay accepted.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hotel {

inline constexpr int kLayerCount = 32;

using LayerNames = std::map<std::string, int, std::less<>>;

// Reads the "layers" object of a parsed physics document (none: no names); problems are added to `errors`
// as "file:/pointer: message".
LayerNames readLayerNames(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);

// The names of physics.json at `file`; none when it is missing or does not read (validate reports that).
LayerNames loadLayerNames(const std::filesystem::path& file);

// A layer as content writes it: a whole number 0..31 or one of `names`.
std::optional<int> layerOf(const nlohmann::json& v, const LayerNames& names);

// What a value that is no layer is told, naming the layers there are.
std::string notALayer(const nlohmann::json& v, const LayerNames& names);

}  // namespace hotel
