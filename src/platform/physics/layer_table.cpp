// Reads and answers the layer collision table.
#include "platform/physics/layer_table.h"

#include <nlohmann/json.hpp>

#include "platform/scene_io/layer_names.h"
#include "platform/services/content_file.h"

namespace hotel {

// Keeps two symmetric tables of layer pairs and fills them from a JSON file. Every pair starts as
// colliding and none as touch-only, since a bitset begins cleared and only rows_ is set here. The
// setters write both [a][b] and [b][a], so the getters read a single cell whatever the order of
// the arguments. load works on a separate table and returns it only if reading added no error.
LayerTable::LayerTable() {
    for (auto& row : rows_) row.set();
}

// A layer outside 0 to 31 collides with nothing, despite the colliding default. The check has to
// precede the cast, which would turn -1 into a huge index.
bool LayerTable::collides(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
    return rows_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

void LayerTable::setCollides(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    rows_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = collide;
    rows_[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = collide;
}

// Answers independently of rows_: a pair may be touch-only here and still not collide.
bool LayerTable::touchOnly(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
    return touchOnly_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

void LayerTable::setTouchOnly(int a, int b, bool only) {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    touchOnly_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = only;
    touchOnly_[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = only;
}

LayerTable LayerTable::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    LayerTable table;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return table;
    const std::string name = file.string();
    auto fail = [&](const std::string& pointer, const std::string& message) {
        errors.push_back(name + ":" + (pointer.empty() ? "/" : pointer) + ": " + message);
    };
    nlohmann::json doc;
    if (auto why = readContentFile(file, doc); !why.empty()) {
        fail("", why);
        return table;
    }
    // The caller's list may already hold errors, so success means that it did not grow: 2 before
    // and 3 after is a failure. Problems found by readLayerNames count too.
    const std::size_t before = errors.size();
    if (!doc.is_object()) {
        fail("", "expected an object with a list 'noCollision'");
        return table;
    }
    // An unknown key does not stop the reading, so further problems are still listed, but it does
    // cost the file its effect.
    for (auto& [key, _] : doc.items())
        if (key != "noCollision" && key != "touchOnly" && key != "layers")
            fail(std::string("/").append(escapePointerKey(key)), "unknown key '" + key + "'");
    const LayerNames names = readLayerNames(doc, name, errors);
    LayerTable read;
    auto readPairs = [&](const std::string& key, auto apply) {
        if (!doc.contains(key)) return;
        const auto& pairs = doc[key];
        if (!pairs.is_array()) fail("/" + key, "expected a list of [layer, layer] pairs");
        for (std::size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
            const std::string p = "/" + key + "/" + std::to_string(i);
            const auto& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) {
                fail(p, "expected a pair [layer, layer]");
                continue;
            }
            const auto a = layerOf(pair[0], names), b = layerOf(pair[1], names);
            // Both places are checked before giving up on the pair: two bad layers in the fourth
            // pair give errors at /noCollision/3/0 and /noCollision/3/1.
            for (std::size_t k = 0; k < 2; ++k)
                if (!(k ? b : a)) fail(p + "/" + std::to_string(k), notALayer(pair[k], names));
            if (a && b) apply(*a, *b);
        }
    };
    // The two lists work in opposite directions: this one clears bits that start set, the next
    // sets bits that start clear.
    readPairs("noCollision", [&](int a, int b) { read.setCollides(a, b, false); });
    readPairs("touchOnly", [&](int a, int b) { read.setTouchOnly(a, b, true); });
    // All or nothing: one bad pair discards the good ones as well, and the all-colliding default
    // is returned.
    return errors.size() == before ? read : table;
}

}  // namespace hotel
