/*
 * Writes the state of a running engine into one JSON value. stateDump() fills the top-level keys
 * from the engine's services, walks the object trees through dumpObject() into a flat list, and
 * lets the modules add their part last. Parent paths and ids tie the flat list back to the tree.
 */
#include "platform/scene_io/state_dump.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/event_system.h"
#include "platform/core/json_slot_access.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace hotel {

namespace {
// Game time summed frame by frame carries rounding noise; a microsecond is finer than any frame.
double seconds(double t) { return std::round(t * 1e6) / 1e6; }

nlohmann::json xy(Vec2 v) { return {{"x", v.x}, {"y", v.y}}; }

// Appends the object and then its subtree, parent before children and siblings in order. nextId is
// shared by reference across the recursion, so ids follow the walk: a root with two leaf children
// gets 1, 2 and 3. They can shift between dumps when the tree changes.
void dumpObject(SceneObject& o, int& nextId, nlohmann::json& out) {
    nlohmann::json e;
    e["id"] = nextId++;
    e["path"] = o.path();
    // A root gets an explicit null, so the key is present for each object.
    e["parent"] = o.parent() ? nlohmann::json(o.parent()->path()) : nlohmann::json();
    e["index"] = o.siblingIndex();
    e["name"] = o.name();
    e["active"] = o.activeSelf();
    e["activeInTree"] = o.activeInTree();
    e["tag"] = o.tag();
    e["layer"] = o.layer();
    e["position"] = xy(o.localPosition());
    e["worldPosition"] = xy(o.worldPosition());
    e["rotation"] = o.localRotation();
    e["scale"] = xy(o.localScale());
    e["worldScale"] = xy(o.worldScale());
    // Components write into the entry itself, so this has to come before the move below empties
    // it.
    for (auto& c : o.components()) c->dump(jsonOut(e));
    out.push_back(std::move(e));
    for (auto* child : o.childList()) dumpObject(*child, nextId, out);
}
}  // namespace

nlohmann::json stateDump(Engine& engine) {
    nlohmann::json d;
    d["scene"] = engine.scene() ? engine.scene()->name() : "";
    d["time"] = seconds(engine.time());
    d["scenesLoaded"] = engine.scenesLoaded();
    auto* sel = engine.events().selected();
    d["selected"] = sel ? nlohmann::json(sel->name()) : nlohmann::json();
    // Defaults come first because AppServices itself offers neither value: an implementation
    // matching neither cast still leaves both keys in the dump.
    d["quit"] = false;
    d["urls"] = nlohmann::json::array();
    if (auto* rec = dynamic_cast<RecordingAppServices*>(&engine.app())) {
        d["quit"] = rec->quitRequested();
        d["urls"] = rec->urls();
    } else if (auto* desk = dynamic_cast<DesktopAppServices*>(&engine.app())) {
        d["quit"] = desk->quitRequested();
    }
    // Set as an empty object, and the lists below as empty arrays, since an untouched value would
    // be dumped as null.
    d["prefs"] = nlohmann::json::object();
    for (auto& [k, v] : engine.prefs().all()) d["prefs"][k] = v;
    d["log"] = nlohmann::json::array();
    for (auto& l : engine.log().lines())
        d["log"].push_back({{"level", levelName(l.level)}, {"text", l.text}, {"time", seconds(l.time)}});
    d["sounds"] = nlohmann::json::array();
    for (auto& s : engine.sounds()) d["sounds"].push_back({{"clip", s.clip}, {"source", s.source}, {"time", seconds(s.time)}});
    d["objects"] = nlohmann::json::array();
    // Numbering starts anew with each dump and runs on across the roots.
    int id = 1;
    for (auto* root : engine.roots()) dumpObject(*root, id, d["objects"]);
    for (auto& m : engine.modules()) m->dumpState(jsonOut(d));
    return d;
}

}  // namespace hotel
