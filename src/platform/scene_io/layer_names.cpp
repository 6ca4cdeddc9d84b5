/*
 * Turns the table of layer names in a physics document into a map from name to number, and looks
 * layer values up in it. readLayerNames keeps the good entries and reports each bad one, so one
 * mistake does not lose the rest; loadLayerNames runs it on a file and drops the messages. The map
 * then serves layerOf, and notALayer words the message for a value that layerOf turns down.
 */
#include "platform/scene_io/layer_names.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/services/content_file.h"

namespace hotel {

LayerNames readLayerNames(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors) {
    LayerNames names;
    if (!doc.is_object() || !doc.contains("layers")) return names;
    const auto& layers = doc["layers"];
    if (!layers.is_object()) {
        errors.push_back(file + ":/layers: expected the layers' names: {\"name\": layer, ...}");
        return names;
    }
    // Number to the name that holds it. An entry with a bad name or value never reaches the
    // emplace, so it claims no number. With {"a": 3, "b": 3}, "a" is kept and "b" is reported.
    std::map<int, std::string> taken;
    for (auto& [name, v] : layers.items()) {
        const std::string at = file + ":/layers/" + escapePointerKey(name) + ": ";
        const auto layer = wholeNumberIn(v, 0, kLayerCount - 1);
        if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front())))
            errors.push_back(at + "a layer's name starts with a letter");
        else if (!layer)
            errors.push_back(at + "a layer is a whole number from 0 to 31");
        else if (auto [it, fresh] = taken.emplace(*layer, name); !fresh)
            errors.push_back(at + "layer " + std::to_string(*layer) + " is already named '" + it->second + "'");
        else
            names.emplace(name, *layer);
    }
    return names;
}

LayerNames loadLayerNames(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    nlohmann::json doc;
    if (!readContentFile(file, doc).empty()) return {};
    std::vector<std::string> ignored;
    return readLayerNames(doc, file.string(), ignored);
}

std::optional<int> layerOf(const nlohmann::json& v, const LayerNames& names) {
    // A text is looked up as a name and never parsed, so "11" does not stand for layer 11.
    if (v.is_string()) {
        auto it = names.find(v.get_ref<const std::string&>());
        return it == names.end() ? std::nullopt : std::optional(it->second);
    }
    return wholeNumberIn(v, 0, kLayerCount - 1);
}

std::string notALayer(const nlohmann::json& v, const LayerNames& names) {
    if (!v.is_string()) return "a layer is a whole number from 0 to 31";
    std::string known;
    for (auto& [name, _] : names) known += (known.empty() ? "" : ", ") + name;
    return "no layer named '" + v.get<std::string>() + "' in physics.json" +
           (known.empty() ? std::string(" (it names none)") : " (it names " + known + ")");
}

}  // namespace hotel
