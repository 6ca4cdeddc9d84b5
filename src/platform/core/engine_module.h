// A back end that takes part in the frame: physics, animation, particles, audio, drawing.
#pragma once

#include <limits>

#include "platform/core/json_slot.h"

namespace hotel {

struct InputEvent;  // platform/core/input.h

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // After the behaviours' frame handlers and the timed sequences (physics steps run here).
    virtual void afterSequences(float /*dt*/) {}
    // After physics (animation players and particles advance here).
    virtual void afterPhysics(float /*dt*/) {}
    // The current scene is about to be destroyed, or a new one has just been attached.
    virtual void beforeSceneChange() {}
    virtual void afterSceneLoad() {}
    // Adds this module's part to the top level of the state dump.
    virtual void dumpState(JsonOut /*dump*/) const {}
    // Sees each input event before the event system; true takes it from the game (overlays above it).
    virtual bool takeInput(const InputEvent& /*e*/) { return false; }
    // Game seconds until this module has work for a frame: 0 while it is busy every frame (bodies
    // awake, animations playing, particles alive); infinity when it waits for something else.
    virtual double workDueIn() const { return std::numeric_limits<double>::infinity(); }
    // Work that needs no frame of the game (the music's next part), done by a sleeping window as it falls
    // due: seconds until it does, and doing it. A frame does it anyway.
    virtual double choreDueIn() const { return std::numeric_limits<double>::infinity(); }
    virtual void doChores() {}
};

}  // namespace hotel
