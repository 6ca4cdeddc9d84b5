/*
 * Stores three on/off choices and applies the two audible ones to the sound system. The object is
 * an engine module made on first use; it applies the stored choices at once, after a change and
 * after a scene load. A choice not yet made falls back to a default.
 */
#include "ads/parents_choices.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "audio/sound_manager.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/json_slot_access.h"

namespace hotel {

namespace {
constexpr const char* kMusic = "music";
constexpr const char* kSounds = "sounds";
constexpr const char* kAskFirst = "askFirst";
}  // namespace

ParentsChoices::ParentsChoices(Engine& engine, std::filesystem::path file)
    : engine_(engine), store_(std::move(file), engine.log()) {}

ParentsChoices& ParentsChoices::of(Engine& engine) {
    if (auto* choices = engine.module<ParentsChoices>()) return *choices;
    const auto& prefs = engine.prefs().file();
    // For example, saves/prefs.json leads to saves/parents.json; without a preferences file the
    // path is empty.
    const auto file = prefs.empty() ? std::filesystem::path() : prefs.parent_path() / "parents.json";
    auto& choices = engine.addModule(std::make_unique<ParentsChoices>(engine, file));
    choices.apply();
    return choices;
}

bool ParentsChoices::music() const { return flag(kMusic, true); }
bool ParentsChoices::sounds() const { return flag(kSounds, true); }
bool ParentsChoices::askChosen() const { return store_.has(kAskFirst); }
// A stored choice wins over the setting. With none stored, any setting text but "false" means ask.
bool ParentsChoices::askFirst() const { return flag(kAskFirst, engine_.setting("grownUpGate", "true") != "false"); }

void ParentsChoices::setMusic(bool on) { set(kMusic, on); }
void ParentsChoices::setSounds(bool on) { set(kSounds, on); }
void ParentsChoices::setAskFirst(bool on) { set(kAskFirst, on); }

void ParentsChoices::set(const char* key, bool on) {
    store_.setInt(key, on ? 1 : 0);
    apply();
}

// Sounds act on the gain of the listener, music on the muting of one source. A missing audio
// module, sound manager or source is skipped.
void ParentsChoices::apply() const {
    if (auto* audio = engine_.module<AudioModule>()) audio->device().setListenerGain(sounds() ? 1.0f : 0.0f);
    if (auto manager = SoundManager::Instance())
        if (auto music = manager->Background) music->setMuted(!this->music());
}

// Reports the values in force, defaults included; askChosen tells a stored askFirst from a
// fallback.
void ParentsChoices::dumpState(JsonOut slot) const {
    nlohmann::json& dump = jsonOf(slot);
    dump["parents"] = {{"music", music()},
                       {"sounds", sounds()},
                       {"askFirst", askFirst()},
                       {"askChosen", askChosen()},
                       {"file", store_.file().string()}};
}

}  // namespace hotel
