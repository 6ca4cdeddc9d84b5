// What a grown-up chose in the parents' corner: music, sounds, and whether links and videos ask first.
// Kept in parents.json beside the stored preferences (which hold only the locks), written whole like them,
// read once when the game starts; an unreadable file is set aside on the next write and the defaults used.
#pragma once

#include <filesystem>

#include "platform/core/engine_module.h"
#include "platform/services/prefs.h"

namespace hotel {

class Engine;

class ParentsChoices final : public EngineModule {
public:
    ParentsChoices(Engine& engine, std::filesystem::path file);
    // The run's choices, read on first use from parents.json beside the preferences file.
    static ParentsChoices& of(Engine& engine);

    bool music() const;
    bool sounds() const;
    // The parents' choice once made; until then the `grownUpGate` setting ("true" unless "false").
    bool askFirst() const;
    bool askChosen() const;

    void setMusic(bool on);
    void setSounds(bool on);
    void setAskFirst(bool on);

    // Mutes the music source and the listener as chosen; again after every load (the music is a source of
    // the sound manager, found afresh).
    void apply() const;
    void afterSceneLoad() override { apply(); }
    void dumpState(JsonOut dump) const override;

private:
    bool flag(const char* key, bool fallback) const { return store_.getInt(key, fallback ? 1 : 0) != 0; }
    void set(const char* key, bool on);

    Engine& engine_;
    Prefs store_;
};

}  // namespace hotel
