#include "platform/scene_io/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene_io/load_context.h"
#include "platform/ui/rect_transform.h"
#include "platform/scene_io/registry.h"

namespace hotel {

using nlohmann::json;

bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == ' ' || c == '(' || c == ')')) return false;
    return true;
}

namespace {

std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Where one key of an object definition came from: the scene file itself or an included template.
struct Origin {
    const json* value;
    std::string file;
    std::string pointer;
};

class SceneBuilderImpl {
public:
    SceneBuilderImpl(LoadContext& ctx, std::filesystem::path scenesDir) : ctx_(ctx), scenesDir_(std::move(scenesDir)) {}

    std::unique_ptr<SceneObject> object(const json& j, const std::string& file, const std::string& ptr) {
        if (!j.is_object()) {
            at(file).error(ptr, "expected an object definition, got " + std::string(j.type_name()));
            return nullptr;
        }
        std::map<std::string, Origin> keys;
        if (!gather(j, file, ptr, keys, 0)) return nullptr;
        return build(keys, ptr, file);
    }

    std::vector<json> templates;  // keeps included template documents alive while building

private:
    LoadContext& at(const std::string& file) {
        ctx_.setFile(file);
        return ctx_;
    }

    // Collects the keys of a definition, resolving "include" (the including entry's keys win).
    bool gather(const json& j, const std::string& file, const std::string& ptr, std::map<std::string, Origin>& keys,
                int depth) {
        if (j.contains("include")) {
            const auto& inc = j["include"];
            if (!inc.is_string() || !isPlainName(inc.get<std::string>())) {
                at(file).error(ptr + "/include", "expected the plain name of a template in scenes/templates");
                return false;
            }
            const std::string name = inc.get<std::string>();
            const auto tfile = scenesDir_ / "templates" / (name + ".json");
            if (depth > 8 || inProgress_.count(name)) {
                at(file).error(ptr + "/include", "template '" + name + "' includes itself");
                return false;
            }
            std::ifstream in(tfile);
            if (!in) {
                at(file).error(ptr + "/include", "no template '" + name + "' (looked for " + tfile.string() + ")");
                return false;
            }
            std::stringstream text;
            text << in.rdbuf();
            try {
                templates.push_back(json::parse(text.str(), nullptr, true, true));
            } catch (const json::parse_error& e) {
                at(tfile.string()).error("", std::string("not valid JSON: ") + e.what());
                return false;
            }
            const json& t = templates.back();
            if (!t.is_object()) {
                at(tfile.string()).error("", "a template is one object definition");
                return false;
            }
            inProgress_.insert(name);
            const bool ok = gather(t, tfile.string(), "", keys, depth + 1);
            inProgress_.erase(name);
            if (!ok) return false;
        }
        for (auto& [key, value] : j.items())
            if (key != "include") keys[key] = {&value, file, ptr + "/" + escapeKey(key)};
        return true;
    }

    std::unique_ptr<SceneObject> build(const std::map<std::string, Origin>& keys, const std::string& ptr,
                                       const std::string& file) {
        auto nameIt = keys.find("name");
        if (nameIt == keys.end() || !nameIt->second.value->is_string() ||
            nameIt->second.value->get<std::string>().empty()) {
            at(nameIt == keys.end() ? file : nameIt->second.file)
                .error(nameIt == keys.end() ? ptr : nameIt->second.pointer, "every object needs a non-empty text 'name'");
            return nullptr;
        }
        const std::string name = nameIt->second.value->get<std::string>();
        if (name.find('/') != std::string::npos)
            at(nameIt->second.file).error(nameIt->second.pointer, "an object name cannot hold '/'");
        auto obj = std::make_unique<SceneObject>(name);

        for (auto& [key, o] : keys) {
            LoadContext& c = at(o.file);
            const json& v = *o.value;
            if (key == "name") continue;
            if (key == "tag") {
                if (v.is_string()) obj->setTag(v.get<std::string>());
                else c.error(o.pointer, "expected a text");
            } else if (key == "layer") {
                if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 31) obj->setLayer(v.get<int>());
                else c.error(o.pointer, "a layer is a whole number from 0 to 31");
            } else if (key == "active") {
                if (v.is_boolean()) obj->setActive(v.get<bool>());
                else c.error(o.pointer, "expected true or false");
            } else if (key == "position" || key == "scale") {
                float xy[2];
                if (numbers(v, xy, c, o.pointer)) {
                    if (key == "position") obj->setLocalPosition({xy[0], xy[1]});
                    else obj->setLocalScale({xy[0], xy[1]});
                }
            } else if (key == "rotation") {
                if (v.is_number()) obj->setLocalRotation(v.get<float>());
                else c.error(o.pointer, "expected degrees as a number");
            } else if (key == "rect") {
                component(*obj, v, o.file, o.pointer, "RectTransform");
            } else if (key == "components") {
                if (!v.is_array()) {
                    c.error(o.pointer, "expected a list of components");
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i)
                    component(*obj, v[i], o.file, o.pointer + "/" + std::to_string(i), nullptr);
            } else if (key == "children") {
                if (!v.is_array()) {
                    c.error(o.pointer, "expected a list of objects");
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (auto child = object(v[i], o.file, o.pointer + "/" + std::to_string(i)))
                        obj->adoptChild(std::move(child));
            } else {
                c.error(o.pointer, "unknown key '" + key + "' of an object");
            }
        }
        return obj;
    }

    static bool numbers(const json& v, float* xy, LoadContext& c, const std::string& p) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            c.error(p, "expected [x, y]");
            return false;
        }
        xy[0] = v[0].get<float>();
        xy[1] = v[1].get<float>();
        return true;
    }

    // A component entry: {"type": "Image", "enabled": true, <fields>}; `fixedType` for the "rect" shorthand.
    void component(SceneObject& obj, const json& v, const std::string& file, const std::string& p, const char* fixedType) {
        LoadContext& c = at(file);
        if (!v.is_object()) return c.error(p, "expected a component {\"type\": ...}");
        std::string type;
        if (fixedType) {
            type = fixedType;
        } else if (!v.contains("type") || !v["type"].is_string()) {
            return c.error(p + "/type", "every component needs a text 'type'");
        } else {
            type = v["type"].get<std::string>();
        }
        const ComponentClass* cls = Registry::instance().find(type);
        if (!cls) return c.error(fixedType ? p : p + "/type", "unknown component or behaviour '" + type + "'");
        if (obj.get<RectTransform>() && cls->type == typeid(RectTransform))
            return c.error(p, "an object has one rectangle");
        Component& comp = obj.addComponent(Registry::instance().make(*cls));
        for (auto& [key, value] : v.items()) {
            const std::string kp = p + "/" + escapeKey(key);
            if (key == "type" && !fixedType) continue;
            if (key == "enabled") {
                if (value.is_boolean()) comp.setEnabled(value.get<bool>());
                else c.error(kp, "expected true or false");
                continue;
            }
            const FieldInfo* f = cls->field(key);
            if (!f) {
                c.error(kp, type + " has no field '" + key + "'");
                continue;
            }
            if (!f->sceneField) {
                c.error(kp, "'" + key + "' is run-time state of " + type + " and is not set in a scene");
                continue;
            }
            f->load(comp, value, c, kp);
            at(file);  // a field may not change the file, but keep it right for the next key
        }
    }

    LoadContext& ctx_;
    std::filesystem::path scenesDir_;
    std::set<std::string> inProgress_;
};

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
    if (!from) return;
    if (depth == names.size()) {
        out.push_back(from);
        return;
    }
    if (names[depth] == ".") return collectRelative(from, names, depth + 1, out);
    if (names[depth] == "..") return collectRelative(from->parent(), names, depth + 1, out);
    for (auto* c : from->childList())
        if (c->name() == names[depth]) collectRelative(c, names, depth + 1, out);
}

void resolveLinks(LoadContext& ctx, Scene& scene) {
    for (auto& link : ctx.links()) {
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

}  // namespace

LoadResult SceneLoader::load(const std::string& name, Engine* engine) const {
    if (!isPlainName(name)) return {nullptr, {"scene '" + name + "': not a plain scene name"}};
    return loadFile(scenesDir_ / (name + ".json"), name, engine);
}

LoadResult SceneLoader::loadFile(const std::filesystem::path& file, const std::string& sceneName, Engine* engine) const {
    const std::string fname = file.string();
    std::ifstream in(file);
    if (!in) return {nullptr, {fname + ":/: cannot read the scene file"}};
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        return {nullptr, {fname + ":/: not valid JSON: " + e.what()}};
    }
    LoadContext ctx(fname, assets_);
    auto scene = std::make_unique<Scene>(sceneName, engine);
    if (!doc.is_object()) {
        ctx.error("", "a scene file is an object with a list 'objects'");
    } else {
        for (auto& [key, _] : doc.items())
            if (key != "objects") ctx.error("/" + escapeKey(key), "unknown key '" + key + "' of a scene");
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            ctx.error("/objects", "a scene file needs a list 'objects'");
        } else {
            SceneBuilderImpl builder(ctx, scenesDir_);
            const auto& objects = doc["objects"];
            for (std::size_t i = 0; i < objects.size(); ++i)
                if (auto obj = builder.object(objects[i], fname, "/objects/" + std::to_string(i)))
                    scene->addRoot(std::move(obj));
            resolveLinks(ctx, *scene);
        }
    }
    if (!ctx.ok()) return {nullptr, ctx.errors()};
    return {std::move(scene), {}};
}

std::vector<std::string> SceneLoader::validate(const std::filesystem::path& dir) const {
    std::vector<std::string> all;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) return {dir.string() + ": cannot read the folder: " + ec.message()};
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        auto r = loadFile(f, f.stem().string(), nullptr);
        all.insert(all.end(), r.errors.begin(), r.errors.end());
    }
    return all;
}

}  // namespace hotel
