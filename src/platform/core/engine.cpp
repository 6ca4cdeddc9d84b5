/*
 * Runs the game a step at a time and owns the scenes, services and modules it runs on. A step
 * takes posted calls, input, starts, frame handlers, sequences and module work in that order, then
 * carries out delayed destruction and a requested scene load. Handlers may change the tree at
 * nearly any point, so the walks that call them work on a copied list of links and check each
 * again before use. Destroyed objects leave the tree at once, but their memory waits in the
 * graveyard until it is cleared.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/assets.h"
#include "platform/core/copy_map.h"
#include "platform/core/engine_config.h"
#include "platform/core/event_system.h"
#include "platform/core/input.h"
#include "platform/core/registry.h"
#include "platform/core/scene_reader.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/settings_file.h"

namespace hotel {

// Other code reaches posted through postCall, and postedMutex guards it. tempDir is set only when
// the configuration names no preferences file, and the destructor then removes that folder.
struct Engine::Private {
    std::mutex postedMutex;
    std::vector<Owned<EngineCall>> posted;
    Owned<EngineCall> wake;
    std::map<std::string, std::string> settings;
    std::optional<std::filesystem::path> tempDir;
};

namespace {
Engine* running = nullptr;

// Until the drawing back end installs the real sizes.
struct UnknownSpriteSizes final : SpriteSizes {
    Vec2 of(const SpriteId&) const override { return {100, 100}; }
};

std::filesystem::path freshTempDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("hotel-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(makeOwned<EngineConfig>(std::move(config))),
      log_(makeOwned<Log>()),
      own_(makeOwned<Private>()),
      input_(makeOwned<Input>()),
      events_(makeOwned<EventSystem>(*this)) {
    assert(!running && "one engine at a time");
    running = this;
    log_->setEcho(config_->echoLog);
    // Generated folders come first and clipFile takes the first folder with a match, so a rendered
    // clip wins over the recipe of the same id in the content folder.
    std::vector<std::filesystem::path> soundDirs = config_->generatedSounds;
    soundDirs.push_back(config_->contentDir / "sounds");
    assets_ = makeOwned<AssetCatalog>(std::vector<std::filesystem::path>{config_->contentDir / "art"}, soundDirs);
    random_ = makeOwned<Random>(config_->seed);
    // A factory goes first, then a ready-made object, then the recording one, so app_ is set even
    // when the factory returns null.
    std::unique_ptr<AppServices> app = config_->makeApp ? config_->makeApp(*log_) : nullptr;
    if (!app) app = config_->app ? std::move(config_->app) : std::make_unique<RecordingAppServices>();
    app_ = Owned<AppServices>(app.release());
    // Has to be settled before Prefs is made below, which needs a path.
    if (!config_->prefsFile) {
        own_->tempDir = freshTempDir();
        config_->prefsFile = *own_->tempDir / "prefs.json";
    }
    prefs_ = makeOwned<Prefs>(*config_->prefsFile, *log_);
    kept_ = makeOwned<Scene>("kept", this);
    loadSettings();
    spriteSizes_ = makeOwned<UnknownSpriteSizes>();
}

void Engine::loadSettings() {
    std::vector<std::string> errors;
    readSettings(config_->contentDir / "settings.json", own_->settings, errors);
    for (auto& e : errors) log_->error(e);
}

void Engine::setSetting(const std::string& key, std::string value) { own_->settings[key] = std::move(value); }

std::string Engine::setting(const std::string& key, const std::string& fallback) const {
    auto it = own_->settings.find(key);
    return it == own_->settings.end() ? fallback : it->second;
}

Engine::~Engine() {
    // Destroy handlers may still use services and modules, so objects go first.
    if (current_)
        for (auto* r : roots()) destroyNow(*r);
    // destroyNow only moved the objects here. Freeing them before the modules lets their
    // destructors still find the modules.
    graveyard_.clear();
    current_.reset();
    kept_.reset();
    // Last added first: a module may use one that was there before it (the ad network its overlay stack).
    while (!modules_.empty()) modules_.pop_back();
    if (own_->tempDir) {
        std::error_code ec;
        std::filesystem::remove_all(*own_->tempDir, ec);
    }
    // Cleared last, so that whatever runs during the teardown above can still call current().
    running = nullptr;
}

Engine& Engine::current() {
    assert(running && "no engine is running");
    return *running;
}

bool Engine::exists() { return running != nullptr; }

void Engine::reportFailure(const Component& target, const char* handler, const std::exception& e) {
    std::string where = target.object().path();
    if (auto* broken = dynamic_cast<const BrokenReference*>(&e))
        log_->error(where + ": " + target.typeName() + "." + handler + " stopped: " + broken->what());
    else
        log_->error(where + ": " + target.typeName() + "." + handler + " stopped: " + e.what());
}

// A snapshot, current scene first and kept objects after it, so a caller can destroy roots while
// walking the result.
std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> out;
    if (current_)
        for (auto& r : current_->roots()) out.push_back(r.get());
    for (auto& r : kept_->roots()) out.push_back(r.get());
    return out;
}

// Matches in the current scene come before kept ones. With activeOnly a hidden match is passed
// over for a later active one.
SceneObject* Engine::findObject(std::string_view pathOrSuffix, bool activeOnly) const {
    std::vector<SceneObject*> found;
    if (current_) current_->collect(pathOrSuffix, found, false);
    kept_->collect(pathOrSuffix, found, false);
    for (auto* o : found)
        if (!activeOnly || o->activeInTree()) return o;
    return nullptr;
}

// The list is rebuilt in place after a tree change, so code that runs handlers must copy it first,
// as runStarts and runFrames do.
const std::vector<Behaviour*>& Engine::behaviours() const {
    // Only objects active in the tree run anything: hiding an object stops its sequences (Behaviour).
    // The walk is kept until a tree changes shape; most frames only read it.
    if (const std::uint64_t v = treeVersion(); v != behavioursVersion_ || current_.get() != behavioursScene_) {
        behaviours_.clear();
        for (auto* root : roots())
            forEachActiveInTree(*root, [&](SceneObject& o) {
                for (auto& c : o.components())
                    if (c->isBehaviour()) behaviours_.push_back(static_cast<Behaviour*>(c.get()));
            });
        behavioursVersion_ = v;
        behavioursScene_ = current_.get();
    }
    return behaviours_;
}

void Engine::step(double dt) {
    ++frame_;
    time_ += dt;
    dt_ = static_cast<float>(dt);
    log_->setTime(time_);
    runPosted();
    // Cleared before this step's input is taken, so a value from the step before does not linger.
    input_->back_ = false;
    auto input = input_->take();
    // Modules are asked in the order they were added, and the first to take an event ends the
    // search; that event does not reach the event system.
    std::erase_if(input, [this](const InputEvent& e) {
        return std::any_of(modules_.begin(), modules_.end(), [&](auto& m) { return m->takeInput(e); });
    });
    events_->process(input);
    // Goes before the frame handlers, because runFrames passes over a behaviour that has not
    // started.
    runStarts();
    runFrames(dt_);
    runSequences();
    // Two loops, so that each module has finished afterSequences before the first afterPhysics
    // begins.
    for (auto& m : modules_) m->afterSequences(dt_);
    for (auto& m : modules_) m->afterPhysics(dt_);
    endOfFrame();
}

void Engine::postCall(Owned<EngineCall> call) {
    {
        std::lock_guard lock(own_->postedMutex);
        own_->posted.push_back(std::move(call));
    }
    // Called with the lock released: a wake call that posts or asks workDueIn() would otherwise
    // block on the mutex its own thread holds.
    if (own_->wake) (*own_->wake)();
}

void Engine::setWakeCall(Owned<EngineCall> wake) { own_->wake = std::move(wake); }

void Engine::recordSound(SoundRecord sound) {
    const std::size_t limit = config_->soundRecordLimit;
    if (limit == 0) return;
    // One record goes out for each that comes in, so with a limit of 3 the fourth sound pushes out
    // the first.
    if (sounds_.size() >= limit) {
        sounds_.pop_front();
        // exchange hands back the old flag, so the message is logged at the first drop and not at
        // each one after it.
        if (!std::exchange(soundsTrimmed_, true))
            log_->info("sound record full: only the latest " + std::to_string(limit) + " sounds are kept");
    }
    sounds_.push_back(std::move(sound));
}

// Seconds until a step has something to do: 0 for at once, kNoWork when nothing is waiting. The
// cheap questions come first, and any that answers 0 spares the walk over the behaviours.
double Engine::workDueIn() const {
    {
        std::lock_guard lock(own_->postedMutex);
        if (!own_->posted.empty()) return 0;
    }
    if (pendingLoad_ || input_->hasQueued()) return 0;
    double due = kNoWork;
    for (auto& m : modules_) due = std::min(due, m->workDueIn());
    // With the time at 12.0, an object due at 12.5 gives 0.5. Entries whose object is already gone
    // do not count.
    for (auto& d : delayed_)
        if (d.object) due = std::min(due, d.at - time_);
    if (due <= 0) return 0;
    for (auto* b : behaviours()) {
        // Its onStart is waiting for the next step.
        if (b->live() && !b->started_) return 0;
        for (const Sequence& s : b->sequences_)
            if (!s.done()) due = std::min(due, s.deadline() - time_);
        if (due <= 0) return 0;
    }
    return std::max(due, 0.0);
}

double Engine::choreDueIn() const {
    double due = kNoWork;
    for (auto& m : modules_) due = std::min(due, m->choreDueIn());
    // A module that is overdue may answer with a negative number, which becomes 0.
    return std::max(due, 0.0);
}

void Engine::doChores() {
    for (auto& m : modules_) m->doChores();
}

void Engine::runPosted() {
    std::vector<Owned<EngineCall>> calls;
    {
        std::lock_guard lock(own_->postedMutex);
        // Swapped out under the lock and run without it, so a call may post another; that one
        // lands in the emptied list and runs in the next step.
        calls.swap(own_->posted);
    }
    for (auto& call : calls) {
        // Caught one by one, so a call that throws does not cost the others their turn.
        try {
            (*call)();
        } catch (const std::exception& e) {
            log_->error(std::string("posted call failed: ") + e.what());
        }
    }
}

void Engine::runStarts() {
    // Links and not pointers, since an onStart may destroy a behaviour further down the list.
    // Behaviours added meanwhile are picked up in the next step.
    std::vector<Ref<Component>> pending;
    for (auto* b : behaviours())
        if (b->live() && !b->started_) pending.emplace_back(b);
    for (auto& ref : pending) {
        auto* b = static_cast<Behaviour*>(ref.get());
        // An earlier onStart may have hidden this one or started it through ensureStarted.
        if (!b || !b->live() || b->started_) continue;
        // Set before the call, so a nested ensureStarted does not run onStart twice and a start
        // that throws is not repeated.
        b->started_ = true;
        invoke(*b, "onStart", [&] { b->onStart(); });
    }
}

// Runs onStart ahead of its turn; runStarts then finds started_ set and passes over the behaviour.
void Engine::ensureStarted(Behaviour& b) {
    if (b.started_ || !b.live()) return;
    b.started_ = true;
    invoke(b, "onStart", [&] { b.onStart(); });
}

void Engine::runFrames(float dt) {
    std::vector<Ref<Component>> list;
    for (auto* b : behaviours())
        if (b->live() && b->componentClass().handlesFrame) list.emplace_back(b);
    for (auto& ref : list) {
        auto* b = static_cast<Behaviour*>(ref.get());
        // A behaviour that became live after runStarts is not started yet and gets its first
        // onFrame in a later step, after its onStart.
        if (!b || !b->live() || !b->started_) continue;
        invoke(*b, "onFrame", [&] { b->onFrame(dt); });
    }
}

void Engine::runSequences() {
    constexpr double kTimeSlack = 1e-6;  // 60 frames of 1/60 s reach 1.0 despite rounding
    const auto inPlay = [this](const Behaviour& b) {
        return b.attached() && (b.object().activeInTree() || events_->holds(b.object()));
    };
    std::vector<Ref<Component>> list;
    for (auto* b : behaviours())
        if (!b->sequences_.empty()) list.emplace_back(b);
    // behaviours() covers active objects only, so a hidden object still held by a finger is added
    // by hand. The test for inactive keeps an active one from being listed twice.
    if (SceneObject* held = events_->held(); held && !held->activeInTree())
        for (auto& c : held->components())
            if (c->isBehaviour() && !static_cast<Behaviour*>(c.get())->sequences_.empty()) list.emplace_back(c.get());
    for (auto& ref : list) {
        auto* b = static_cast<Behaviour*>(ref.get());
        if (!b) continue;
        auto& seqs = b->sequences_;
        for (auto it = seqs.begin(); it != seqs.end();) {
            // A sequence stops at its next wait once its object is inactive in the tree or destroyed, unless
            // a finger still holds the object.
            if (!inPlay(*b)) {
                // A step of this behaviour is still on the call stack, and clearing the list would
                // destroy the coroutine it is running in.
                if (b->resuming_) break;
                seqs.clear();
                break;
            }
            Sequence& s = *it;
            // A sequence issued in this frame waits for a later one even when its deadline has
            // passed, so a zero wait still lasts until the next step. With the slack, a deadline
            // of 1.0 is met at 0.9999995.
            if (!s.done() && s.issuedFrame() < frame_ && time_ + kTimeSlack >= s.deadline()) {
                // While this is set, Behaviour leaves the list alone when its object is hidden or
                // destroyed, which keeps s and it valid until the step returns.
                b->resuming_ = true;
                invoke(*b, "sequence", [&] { s.resume(); });
                b->resuming_ = false;
            }
            // The step may have appended sequences through start(); a std::list keeps the iterator
            // valid through that.
            it = s.done() ? seqs.erase(it) : std::next(it);
        }
        // A step that hid or destroyed its own object: the sequences stop here, at their next wait.
        if (!inPlay(*b)) seqs.clear();
    }
}

void Engine::endOfFrame() {
    for (auto& d : delayed_)
        if (d.object && time_ + 1e-6 >= d.at) destroyNow(*d.object);
    // Drops the entries just carried out together with those whose object was destroyed some other
    // way before its time.
    std::erase_if(delayed_, [](const DelayedDestroy& d) { return !d.object; });
    if (pendingLoad_) {
        // The request is cleared before the load, so a scene asked for by a handler during the
        // load is kept for the next step.
        auto name = std::exchange(pendingLoad_, std::nullopt);
        finishLoad(*name);
    }
    // Comes after the destruction and the load, so what they destroyed is freed in this same step.
    graveyard_.clear();
}

std::vector<std::string> Engine::loadSceneNow(const std::string& name) {
    const SceneReader read = installedSceneReader();
    if (!read) return {"no scene reader is installed: scene '" + name + "' cannot be read"};
    // The new scene is read in full before the old one is touched, so a failed read returns its
    // errors and leaves the current scene running.
    auto result = read(*assets_, config_->contentDir / "scenes", name, *this);
    if (!result.scene) return result.errors;
    for (auto& m : modules_) m->beforeSceneChange();
    if (current_) {
        // Copied first, because destroyNow takes each root out of the list being walked. Objects
        // in the kept scene are not among them.
        std::vector<SceneObject*> old;
        for (auto& r : current_->roots()) old.push_back(r.get());
        for (auto* r : old) destroyNow(*r);
    }
    graveyard_.clear();
    // In place before attachTree, so that onCreate handlers already find the new scene through the
    // engine.
    current_ = Owned<Scene>(result.scene.release());
    scenesLoaded_.push_back(name);
    events_->setSelected(nullptr);
    std::vector<SceneObject*> fresh;
    for (auto& r : current_->roots()) fresh.push_back(r.get());
    for (auto* r : fresh) attachTree(*r);
    for (auto& m : modules_) m->afterSceneLoad();
    return {};
}

void Engine::finishLoad(const std::string& name) {
    auto errors = loadSceneNow(name);
    if (errors.empty()) return;
    log_->error("scene '" + name + "' was not loaded:");
    for (auto& e : errors) log_->error(e);
}

void Engine::attachTree(SceneObject& root) {
    // Layout first, top down, so that handlers see UI objects where they are drawn.
    forEachInTree(root, [](SceneObject& o) {
        for (auto& c : o.components()) c->applyLayout();
    });
    // Gathered as links before the first attach, since an onCreate may add, remove or destroy
    // objects in this tree.
    std::vector<Ref<Component>> comps;
    forEachInTree(root, [&](SceneObject& o) {
        for (auto& c : o.components()) comps.emplace_back(c.get());
    });
    for (auto& c : comps)
        if (auto* live = c.get(); live && !live->object().destroyed()) live->attach();
}

// Moves an object to the scene that loads leave alone. A child is first cut from its parent, so it
// is kept with its own subtree while the rest of the old tree goes with its scene.
void Engine::keepAcrossLoads(SceneObject& object) {
    SceneObject& top = object.root();
    if (top.scene_ == kept_.get()) return;
    if (&top != &object) object.setParent(nullptr);
    Scene* from = object.scene_;
    if (!from) return;
    kept_->addRoot(from->takeRoot(object));
}

// The delay counts in engine time: 2 seconds asked for at 10.0 end with the step that reaches
// 12.0. A delay of zero or less destroys at once.
void Engine::destroy(SceneObject& object, double delaySeconds) {
    if (delaySeconds > 0)
        delayed_.push_back({Ref<SceneObject>(object), time_ + delaySeconds});
    else
        destroyNow(object);
}

void Engine::destroyNow(SceneObject& object) {
    // Also stops a second pass when one of the handlers below destroys the same object again.
    if (object.destroyed_) return;
    markChanged();
    std::vector<SceneObject*> all;
    forEachInTree(object, [&](SceneObject& o) { all.push_back(&o); });
    // The whole subtree is marked before the first handler runs, so no handler meets a part that
    // still looks alive.
    for (auto* o : all) o->destroyed_ = true;
    treeChanged();
    // A pass of its own, so changes of the live state are reported across the subtree before the
    // first component is detached.
    for (auto* o : all)
        for (auto& c : o->components_) c->refreshLive();
    for (auto* o : all)
        for (auto& c : o->components_) c->detach();
    // Links to the objects expire after the handlers, which can therefore still follow them.
    for (auto* o : all) o->life_.reset();
    // The memory lives until the end of the frame, so handlers further up the stack stay safe.
    if (auto owned = object.detachFromOwner()) graveyard_.push_back(std::move(owned));
}

SceneObject& Engine::create(std::string name, SceneObject* parent) {
    auto obj = makeOwned<SceneObject>(std::move(name));
    SceneObject* raw = obj.get();
    if (parent) {
        parent->adoptChild(std::move(obj));
    } else {
        // Without a scene an unnamed one is made, so objects can be created before the first load.
        if (!current_) current_ = makeOwned<Scene>("", this);
        current_->addRoot(std::move(obj));
    }
    raw->touch();
    return *raw;
}

namespace {
// Copies the tree's shape, its transforms and the enabled flags, but no component fields: a field
// may link to a part that is not cloned yet. The map and the pairs it fills let copy() do the
// fields afterwards.
Owned<SceneObject> cloneTree(const SceneObject& from, CopyMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto to = makeOwned<SceneObject>(from.name());
    to->setTag(from.tag());
    to->setLayer(from.layer());
    to->setActive(from.activeSelf());
    to->setLocalPosition(from.localPosition());
    to->setLocalRotation(from.localRotation());
    to->setLocalScale(from.localScale());
    map.objects[&from] = to.get();
    for (auto& c : from.components()) {
        // A component that was never attached may not have its class set, so it is looked up by
        // its type. One the registry does not know is left out of the copy.
        const ComponentClass* cls = c->attached() ? &c->componentClass() : Registry::instance().find(typeid(*c));
        if (!cls) continue;
        auto made = Registry::instance().make(*cls);
        made->setEnabled(c->enabled());
        Component& added = to->addComponent(std::move(made));
        map.components[c.get()] = &added;
        pairs.emplace_back(c.get(), &added);
    }
    for (auto* child : from.childList()) {
        if (child->destroyed()) continue;
        to->adoptChild(cloneTree(*child, map, pairs));
    }
    return to;
}
}  // namespace

SceneObject& Engine::copy(const SceneObject& original, SceneObject* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto made = cloneTree(original, map, pairs);
    // With the map complete, a link inside the original can be turned to its counterpart: if A
    // pointed at its child B, the copy of A points at the copy of B.
    for (auto& [from, to] : pairs)
        for (auto& f : from->componentClass().fields)
            if (f.sceneField) f.copy(*from, *to, map);
    SceneObject* raw = made.get();
    if (parent)
        parent->adoptChild(std::move(made));
    else {
        if (!current_) current_ = makeOwned<Scene>("", this);
        current_->addRoot(std::move(made));
    }
    // Last, so that onCreate runs with the fields filled in and the copy already in its place in
    // the tree.
    attachTree(*raw);
    return *raw;
}

}  // namespace hotel
