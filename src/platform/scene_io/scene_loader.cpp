/*
 * Turns a JSON scene file into a Scene, or into a list of error lines that name a file and a JSON
 * pointer. loadChecked() parses the file, has the builder make the root objects from resolved
 * definitions, checks world scales and bounds, then binds the links held by the LoadContext. That
 * context is shared by these steps and collects their problems, so one run can report many, and a
 * single one drops the scene. The order matters: world values and link targets can be judged once
 * the roots stand. validate() sends a folder's files down the same path without an engine.
 */
#include "platform/scene_io/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <sstream>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/core/scene_bounds.h"
#include "platform/services/content_file.h"
#include "platform/scene_io/definition_reader.h"
#include "platform/scene_io/field_json.h"
#include "platform/scene_io/layer_names.h"
#include "platform/scene_io/load_context.h"
#include "platform/core/registry.h"
#include "platform/core/assets.h"

namespace hotel {

using nlohmann::json;

// With '.' and '/' refused, a name that load() joins to the scenes folder can neither climb out of
// it nor reach into a subfolder. The bytes are taken as unsigned char because isalnum() is
// undefined for negative values.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == ' ' || c == '(' || c == ')')) return false;
    return true;
}

namespace {

// Makes objects from definitions; the reader has already resolved templates and overrides.
class SceneBuilderImpl {
public:
    SceneBuilderImpl(LoadContext& ctx, const std::filesystem::path& scenesDir)
        : ctx_(ctx), reader_(ctx, scenesDir / "templates"), layers_(loadLayerNames(scenesDir / ".." / "physics.json")) {}

    // Null means that this entry gave no object; the caller skips it and goes on with the next, so
    // later entries still get their errors reported.
    Owned<SceneObject> object(const json& j, const std::string& file, const std::string& ptr) {
        auto def = reader_.read(j, file, ptr, 1);
        if (!def) return nullptr;
        return build(*def);
    }

private:
    // A value may come from the scene, a template or an override, so the file is set just before
    // an error is reported. The returned context is the one shared object: a reference kept from
    // an earlier call reports under whichever file was set last.
    LoadContext& at(const std::string& file) {
        ctx_.setFile(file);
        return ctx_;
    }

    // Builds one object and, by recursion, its children. Null is returned solely for a missing or
    // empty name, before the object exists; later problems are recorded and the object is still
    // returned, so the rest of its subtree gets looked at too.
    Owned<SceneObject> build(const ObjectDef& def) {
        const auto& keys = def.keys;
        auto nameIt = keys.find("name");
        if (nameIt == keys.end() || !nameIt->second.value->is_string() ||
            nameIt->second.value->get<std::string>().empty()) {
            // Without a 'name' key there is no value to point at, so the error goes to the
            // object's own entry; a bad name is reported where it was written.
            at(nameIt == keys.end() ? def.entry.file : nameIt->second.file)
                .error(nameIt == keys.end() ? def.entry.pointer : nameIt->second.pointer,
                       "every object needs a non-empty text 'name'");
            return nullptr;
        }
        const std::string name = nameIt->second.value->get<std::string>();
        // '/' separates the steps of a link path, so a name holding it could not be matched by one
        // step. Building goes on to find further errors.
        if (name.find('/') != std::string::npos)
            at(nameIt->second.file).error(nameIt->second.pointer, "an object name cannot hold '/'");
        auto obj = makeOwned<SceneObject>(name);
        // Keyed by address, so checkWorld() can later find the text this object came from.
        origins_[obj.get()].entry = {def.entry.file, def.entry.pointer};

        for (auto& [key, o] : keys) {
            LoadContext& c = at(o.file);
            const json& v = *o.value;
            if (key == "name") continue;
            if (key == "tag") {
                if (v.is_string()) obj->setTag(v.get<std::string>());
                else c.error(o.pointer, "expected a text");
            } else if (key == "layer") {
                if (auto layer = layerOf(v, layers_)) obj->setLayer(*layer);
                else c.error(o.pointer, notALayer(v, layers_));
            } else if (key == "active") {
                if (v.is_boolean()) obj->setActive(v.get<bool>());
                else c.error(o.pointer, "expected true or false");
            } else if (key == "position" || key == "scale") {
                float xy[2];
                if (detail::loadNumbers(v, xy, 2, c, o.pointer, "[x, y]")) {
                    const Range range = key == "position" ? kCoordinateRange : kScaleRange;
                    std::string why;
                    // Stops at the first number out of range, leaving its reason in 'why'. For a
                    // position whose second number is too large, i is 1 and the error pointer ends
                    // in "/1".
                    for (int i = 0; i < 2 && why.empty(); ++i)
                        if (why = outOfRange(xy[i], range); !why.empty()) c.error(o.pointer + "/" + std::to_string(i), why);
                    // Leaves the object's default in place; the recorded error refuses the load
                    // anyway.
                    if (!why.empty()) continue;
                    if (key == "position") obj->setLocalPosition({xy[0], xy[1]});
                    else obj->setLocalScale({xy[0], xy[1]});
                    // Remembered so that checkWorld() can blame the scale field itself rather than
                    // the whole object.
                    if (key == "scale") origins_[obj.get()].scale = {o.file, o.pointer};
                }
            } else if (key == "rotation") {
                if (auto degrees = finiteFloat(v)) obj->setLocalRotation(*degrees);
                else c.error(o.pointer, v.is_number() ? "number " + v.dump() + " is out of range"
                                                      : std::string("expected degrees as a number"));
            } else if (key == "rect") {
                // The rect, components and children come from the definition, where the reader has
                // resolved them, and not from the raw value 'v'.
                for (auto& r : def.rect) component(*obj, r);
            } else if (key == "components") {
                for (auto& comp : def.components) component(*obj, comp);
            } else if (key == "children") {
                for (auto& childDef : def.children)
                    if (auto child = build(childDef)) obj->adoptChild(std::move(child));
            } else {
                c.error(o.pointer, "unknown key '" + key + "' of an object");
            }
        }
        return obj;
    }

    // Adds one component: finds its class, enforces the limits on number, loads the given fields,
    // then runs the field checks. An unknown type or a second component of a single-use class
    // returns before anything is added.
    void component(SceneObject& obj, const ComponentDef& def) {
        const std::string& p = def.entry.pointer;
        const ComponentClass* cls = Registry::instance().find(def.type);
        if (!cls)
            return at(def.entry.file)
                .error(def.shorthand ? p : p + "/type", "unknown component or behaviour '" + def.type + "'");
        // onlyOne is both flag and message: null allows several, otherwise it is the error text.
        // The comparison takes the exact dynamic type, so a component of a derived class does not
        // count as a duplicate.
        if (cls->onlyOne)
            for (auto& held : obj.components())
                if (std::type_index(typeid(*held)) == cls->type) return at(def.entry.file).error(p, cls->onlyOne);
        // Bodies cost with the square of their number once they touch: a scene has a bounded number.
        if (cls->name == "Body" && ++bodies_ == kMaxSceneBodies + 1)
            at(def.entry.file).error(p, "the scene has more than " + std::to_string(kMaxSceneBodies) + " bodies");
        Component& comp = obj.addComponent(Registry::instance().make(*cls));
        // Recorded before the fields load, for checkWorld() to report bounds that reach too far.
        componentOrigins_[&comp] = {def.entry.file, p};
        for (auto& [key, o] : def.keys) {
            LoadContext& c = at(o.file);
            const json& value = *o.value;
            // Handled ahead of the class lookup because it belongs to components in general and is
            // not looked up among the class's fields.
            if (key == "enabled") {
                if (value.is_boolean()) comp.setEnabled(value.get<bool>());
                else c.error(o.pointer, "expected true or false");
                continue;
            }
            const FieldInfo* f = cls->field(key);
            if (!f) {
                c.error(o.pointer, def.type + " has no field '" + key + "'");
                continue;
            }
            if (!f->sceneField) {
                c.error(o.pointer, "'" + key + "' is run-time state of " + def.type + " and is not set in a scene");
                continue;
            }
            f->load(comp, jsonIn(value), c, o.pointer);
        }
        // Runs after the loop above because a check sees the whole component and may depend on
        // several fields. Fields left out of the file are checked with their defaults too; with no
        // place of their own to point at, their errors go to the component's entry.
        for (auto& f : cls->fields) {
            if (!f.hasCheck()) continue;
            const std::string why = f.check(comp);
            if (why.empty()) continue;
            auto given = def.keys.find(f.name);
            if (given != def.keys.end()) at(given->second.file).error(given->second.pointer, why);
            else at(def.entry.file).error(p, why);
        }
    }

public:
    // Scales and places compound through parents: checked once the tree stands, before any shape is made
    // from them, at the field that took them out of range.
    void checkWorld(SceneObject& obj) {
        // Needs an object made by this builder and already attached to its parents, since the
        // world scale is read through them.
        const Origin& origin = origins_[&obj];
        const Vec2 scale = obj.worldScale();
        if (!kScaleRange.holds(scale.x) || !kScaleRange.holds(scale.y) ) {
            // An empty file means the object set no scale of its own, so the excess came from its
            // parents and the object's entry is named instead.
            const Place& at = origin.scale.file.empty() ? origin.entry : origin.scale;
            std::ostringstream why;
            why << "the world scale through the parents, [" << scale.x << ", " << scale.y << "], is out of range: from "
                << -kMaxWorldScale << " to " << kMaxWorldScale;
            this->at(at.file).error(at.pointer, why.str());
            return;  // what is under it says the same
        }
        for (auto& comp : obj.components()) {
            const auto bounds = comp->worldBounds();
            if (!bounds) continue;
            // The farthest edge from the origin along either axis: bounds from [-30, 4] to [10,
            // 12] give a reach of 30.
            const float reach = std::max({std::abs(bounds->min.x), std::abs(bounds->min.y), std::abs(bounds->max.x),
                                          std::abs(bounds->max.y)});
            if (reach <= kMaxWorldExtent) continue;  // false for NaN too: refused
            const Place& at = componentOrigins_[comp.get()];
            std::ostringstream why;
            why << "it reaches " << reach << " units from the scene's middle through its parents' places and scales; at most "
                << kMaxWorldExtent;
            this->at(at.file).error(at.pointer, why.str());
        }
        for (auto* child : obj.childList()) checkWorld(*child);
    }

private:
    struct Place {
        std::string file, pointer;
    };
    // 'entry' is where the object was defined; 'scale' stays empty unless a scale was accepted
    // from the file.
    struct Origin {
        Place entry, scale;
    };

    LoadContext& ctx_;
    DefinitionReader reader_;
    LayerNames layers_;  // the content's physics.json names its layers for scenes to use
    std::unordered_map<const SceneObject*, Origin> origins_;
    std::unordered_map<const Component*, Place> componentOrigins_;
    // Counted over the whole scene, as one builder serves one file. component() compares with ==
    // to the limit plus one, so the excess is reported once, at the first body too many.
    std::size_t bodies_ = 0;
};

// Matches a path from a root downwards, one name per level, and gathers every match instead of
// stopping at the first. Two children 'b' under root 'a' make "a/b" give two results, which
// resolveLinks() refuses as ambiguous.
void collectWhole(SceneObject& o, const std::vector<std::string_view>& names, std::size_t depth,
                  std::vector<SceneObject*>& out) {
    if (o.name() != names[depth]) return;
    if (depth + 1 == names.size()) {
        out.push_back(&o);
        return;
    }
    for (auto* c : o.childList()) collectWhole(*c, names, depth + 1, out);
}

// Follows a relative path ("./a/b", "../x") from the holder; "." stays and ".." climbs.
void collectRelative(SceneObject* from, const std::vector<std::string_view>& names, std::size_t depth,
                     std::vector<SceneObject*>& out) {
    // A ".." above a root arrives here as null and finds nothing, which ends as a "no object at
    // path" error.
    if (!from) return;
    if (depth == names.size()) {
        // All steps are used up, so the object reached is the target. From holder 'b' under 'a',
        // "../x" climbs to 'a' and then takes its child 'x'.
        out.push_back(from);
        return;
    }
    if (names[depth] == ".") return collectRelative(from, names, depth + 1, out);
    if (names[depth] == "..") return collectRelative(from->parent(), names, depth + 1, out);
    for (auto* c : from->childList())
        if (c->name() == names[depth]) collectRelative(c, names, depth + 1, out);
}

// Runs after the roots are added because a link may name an object that stands later in the file.
// Exactly one match is required before bind() is tried.
void resolveLinks(LoadContext& ctx, Scene& scene) {
    for (auto& link : ctx.links()) {
        // The link may have been written in another file than the one reported on last.
        ctx.setFile(link.file);
        std::vector<SceneObject*> found;
        const auto names = splitPath(link.path);
        if (names.front() == "." || names.front() == "..") {
            collectRelative(link.holder, names, 0, found);
        } else {
            for (auto& r : scene.roots()) collectWhole(*r, names, 0, found);
        }
        if (found.empty()) {
            ctx.error(link.pointer, "no object at path '" + link.path + "'");
            continue;
        }
        if (found.size() > 1) {
            ctx.error(link.pointer, "path '" + link.path + "' names " + std::to_string(found.size()) +
                                        " objects; a linked path must be unique");
            continue;
        }
        std::string why;
        if (!link.bind(*found.front(), why)) ctx.error(link.pointer, "object '" + link.path + "' " + why);
    }
}

// The engine reads its scenes through this floor.
[[maybe_unused]] const bool readerInstalled = installSceneReader(
    [](const AssetCatalog& assets, const std::filesystem::path& dir, const std::string& name, Engine& engine) {
        // A fresh loader per call is enough: it holds a catalog reference and the folder, and
        // keeps nothing between loads.
        return SceneLoader(assets, dir).load(name, &engine);
    });

}  // namespace

LoadResult SceneLoader::load(const std::string& name, Engine* engine) const {
    if (!isPlainName(name)) return {nullptr, {"scene '" + name + "': not a plain scene name"}};
    return loadFile(scenesDir_ / (name + ".json"), name, engine);
}

// Takes the path as given, without the plain-name test of load(); validate() relies on this to
// check files by whatever name they have.
LoadResult SceneLoader::loadFile(const std::filesystem::path& file, const std::string& sceneName, Engine* engine) const {
    // Every check reads values only after testing their kind; should one slip, it is still a load error.
    try {
        return loadChecked(file, sceneName, engine);
    } catch (const nlohmann::json::exception& e) {
        return {nullptr, {file.string() + ":/: cannot be read as a scene: " + e.what()}};
    }
}

LoadResult SceneLoader::loadChecked(const std::filesystem::path& file, const std::string& sceneName,
                                    Engine* engine) const {
    const std::string fname = file.string();
    json doc;
    if (auto why = readContentFile(file, doc); !why.empty()) return {nullptr, {fname + ":/: " + why}};
    LoadContext ctx(fname, assets_);
    // The engine is null when validate() calls, so loading has to work without one.
    auto scene = std::make_unique<Scene>(sceneName, engine);
    if (!doc.is_object()) {
        ctx.error("", "a scene file is an object with a list 'objects'");
    } else {
        // The key is escaped because '/' separates pointer steps: an unknown key "a/b" is reported
        // at "/a~1b".
        for (auto& [key, _] : doc.items())
            if (key != "objects") ctx.error(std::string("/").append(escapePointerKey(key)), "unknown key '" + key + "' of a scene");
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            ctx.error("/objects", "a scene file needs a list 'objects'");
        } else {
            SceneBuilderImpl builder(ctx, scenesDir_);
            const auto& objects = doc["objects"];
            for (std::size_t i = 0; i < objects.size(); ++i)
                if (auto obj = builder.object(objects[i], fname, "/objects/" + std::to_string(i)))
                    scene->addRoot(std::move(obj));
            // After an error, objects may be missing or hold defaults in place of refused values,
            // so world checks could report misleading problems. Links are still resolved, to put
            // their errors in the same list.
            if (ctx.ok())
                for (auto& root : scene->roots()) builder.checkWorld(*root);
            resolveLinks(ctx, *scene);
        }
    }
    // Returning without the scene destroys it, so a partly built one does not reach the caller.
    if (!ctx.ok()) return {nullptr, ctx.errors()};
    return {std::move(scene), {}};
}

std::vector<std::string> SceneLoader::validate(const std::filesystem::path& dir) const {
    std::vector<std::string> all;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Every *.json whatever it is: the reader says what is wrong with a folder, a FIFO or a loop of links
    // so named, as the run would.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Tested after the loop because both opening the folder and stepping through it report here; a
    // listing cut short is refused rather than checked in part.
    if (ec) return {dir.string() + ": cannot read the folder: " + ec.message()};
    if (files.empty()) return {dir.string() + ": no scene files (*.json) to check"};
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        // The scene is built in full and thrown away; what counts here is its errors. "hall.json"
        // is loaded under the name "hall".
        auto r = loadFile(f, f.stem().string(), nullptr);
        all.insert(all.end(), r.errors.begin(), r.errors.end());
    }
    return all;
}

}  // namespace hotel
