// The engine: owns the scenes and services and runs one frame at a time on the game thread.
#pragma once

#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/asset_ids.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine_call.h"
#include "platform/core/engine_module.h"
#include "platform/core/owned.h"
#include "platform/core/scene.h"
#include "platform/core/sprite_sizes.h"
#include "platform/core/view.h"

namespace hotel {

// Each service has its own header; a source includes those it uses.
class AppServices;    // platform/services/app_services.h
class AssetCatalog;   // platform/core/assets.h
class EventSystem;    // platform/core/event_system.h
class Input;          // platform/core/input.h
class Log;            // platform/services/log.h
class Prefs;          // platform/services/prefs.h
class Random;         // platform/services/random.h
struct EngineConfig;  // platform/core/engine_config.h

// One sound request, as tests and the state dump see it.
struct SoundRecord {
    std::string clip;
    std::string source;
    double time = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The running engine (the game has one at a time).
    static Engine& current();
    static bool exists();

    // Services.
    Log& log() { return *log_; }
    Random& random() { return *random_; }
    Prefs& prefs() { return *prefs_; }
    AppServices& app() { return *app_; }
    Input& input() { return *input_; }
    EventSystem& events() { return *events_; }
    Camera& camera() { return camera_; }
    Viewport& viewport() { return viewport_; }
    const AssetCatalog& assets() const { return *assets_; }
    const EngineConfig& config() const { return *config_; }
    // Played sounds, oldest first (see EngineConfig::soundRecordLimit).
    const std::deque<SoundRecord>& sounds() const { return sounds_; }
    void recordSound(SoundRecord sound);
    // A text setting of the game from content/settings.json; `fallback` when it is absent.
    std::string setting(const std::string& key, const std::string& fallback = "") const;
    // Changes a text setting for the rest of the run (tests try both values of a switch).
    void setSetting(const std::string& key, std::string value);
    // Native size of a picture in reference pixels; the drawing back end installs the real answer.
    const SpriteSizes& spriteSizes() const { return *spriteSizes_; }
    void setSpriteSizes(Owned<SpriteSizes> sizes) { spriteSizes_ = std::move(sizes); }

    // Game time.
    double time() const { return time_; }
    std::uint64_t frame() const { return frame_; }
    float deltaTime() const { return dt_; }
    // Runs one frame: posted calls, input, start handlers, frame handlers, sequences, modules, end of frame.
    void step(double dt);

    // Queues a call for the game thread from any thread; the queue runs at the start of the next frame,
    // before input, in the order posted.
    template <class F>
    void post(F fn) {
        postCall(makeCall(std::move(fn)));
    }
    // Called from the posting thread after each post, so that a loop asleep until the next input wakes.
    template <class F>
    void setWakeHook(F wake) {
        setWakeCall(makeCall(std::move(wake)));
    }
    void setWakeHook(decltype(nullptr)) { setWakeCall({}); }

    // Moves whenever something that is drawn changes: a window loop draws only when it has moved.
    std::uint64_t changes() const { return changes_; }
    void markChanged() { ++changes_; }
    // Game seconds until a frame has work to do: 0 when the next frame has (posted calls, input, starts,
    // a load, a module at work); the earliest sequence or delayed destroy; kNoWork when only input can
    // bring any.
    static constexpr double kNoWork = std::numeric_limits<double>::infinity();
    double workDueIn() const;
    // Seconds until the modules have work that needs no frame (EngineModule::choreDueIn), and doing it.
    double choreDueIn() const;
    void doChores();

    // Scenes.
    // Loads at once (start of a run, tests); on failure returns the problems and changes nothing.
    std::vector<std::string> loadSceneNow(const std::string& name);
    // Loads at the end of this frame, replacing the scene.
    void loadScene(const std::string& name) { pendingLoad_ = name; }
    bool loadPending() const { return pendingLoad_.has_value(); }
    Scene* scene() const { return current_.get(); }
    Scene& kept() { return *kept_; }
    const std::vector<std::string>& scenesLoaded() const { return scenesLoaded_; }
    void keepAcrossLoads(SceneObject& object);
    // Scene roots, then the objects kept across loads, in draw order.
    std::vector<SceneObject*> roots() const;
    // The behaviours on objects active in the tree, in tree order; kept until a tree changes shape.
    const std::vector<Behaviour*>& behaviours() const;
    // The first object, depth-first, whose path is the given path or ends with its segments.
    SceneObject* findObject(std::string_view pathOrSuffix, bool activeOnly = true) const;
    template <class T>
    T* find() const;

    void destroy(SceneObject& object, double delaySeconds = 0);
    // Copies an object with its subtree under a parent (null: a root of the current scene).
    SceneObject& copy(const SceneObject& original, SceneObject* parent);
    // Builds a new object into the current scene (code-made objects, tests).
    SceneObject& create(std::string name, SceneObject* parent = nullptr);

    // Modules.
    // Takes a module made with makeOwned or std::make_unique.
    template <class P>
    auto& addModule(P module) {
        auto& ref = *module;
        modules_.push_back(Owned<EngineModule>(module.release()));
        return ref;
    }
    template <class M>
    M* module() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    const std::vector<Owned<EngineModule>>& modules() const { return modules_; }

    // Runs a handler of a component; a broken link or any other failure ends that call only, with one
    // error line naming the object, the class, the handler and the field.
    template <class F>
    bool invoke(const Component& target, const char* handler, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            reportFailure(target, handler, e);
            return false;
        }
    }
    void reportFailure(const Component& target, const char* handler, const std::exception& e);
    // Runs a live behaviour's start-up now if it has not run yet: an object shown during this frame's
    // sequences can be touched or dragged before the next frame would start it.
    void ensureStarted(Behaviour& behaviour);

    // Attaches a freshly built subtree: layout, then onCreate/onActivate for each component.
    void attachTree(SceneObject& root);

private:
    void loadSettings();
    void runStarts();
    void runFrames(float dt);
    void runSequences();
    void endOfFrame();
    void finishLoad(const std::string& name);
    void destroyNow(SceneObject& object);

    void runPosted();

    // What only the engine's own source needs to see: the posted calls and their lock, the settings,
    // the temporary folder.
    struct Private;

    void postCall(Owned<EngineCall> call);
    void setWakeCall(Owned<EngineCall> wake);

    Owned<EngineConfig> config_;
    Owned<Log> log_;
    Owned<Private> own_;
    std::uint64_t changes_ = 0;
    bool soundsTrimmed_ = false;
    Owned<AssetCatalog> assets_;
    Owned<Random> random_;
    Owned<Prefs> prefs_;
    Owned<AppServices> app_;
    Owned<Input> input_;
    Camera camera_;
    Viewport viewport_;
    Owned<EventSystem> events_;
    Owned<SpriteSizes> spriteSizes_;
    std::deque<SoundRecord> sounds_;

    double time_ = 0;
    std::uint64_t frame_ = 0;
    float dt_ = 0;

    Owned<Scene> current_;
    Owned<Scene> kept_;
    std::vector<std::string> scenesLoaded_;
    std::optional<std::string> pendingLoad_;
    std::vector<Owned<SceneObject>> graveyard_;
    mutable std::vector<Behaviour*> behaviours_;  // on objects active in the tree, in tree order
    mutable std::uint64_t behavioursVersion_ = ~std::uint64_t{0};
    mutable const Scene* behavioursScene_ = nullptr;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<Owned<EngineModule>> modules_;
};

template <class T>
T* Engine::find() const {
    for (auto* root : roots()) {
        T* found = nullptr;
        forEachActiveInTree(*root, [&](SceneObject& o) {
            if (!found) found = o.get<T>();
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace hotel
