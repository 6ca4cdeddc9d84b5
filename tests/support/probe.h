// Test behaviours that record what the engine calls on them, for the engine's fixture scenes.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace hotel::test {

// Writes "probe <object> <event>" info lines, and offers handlers that touch its links step by step.
class Probe : public Behaviour {
public:
    static void reflect(ClassBuilder<Probe>& c);

    Ref<SceneObject> target;
    Ref<Image> picture;
    float delay = 1.0f;
    bool quiet = false;

    int pokes = 0;
    int afterPokes = 0;
    int frames = 0;
    std::vector<double> fired;  // game times at which timer steps ran
    std::string seenSelected;
    bool stepFinished = false;

    void onCreate() override { note("onCreate"); }
    void onActivate() override { note("onActivate"); }
    void onStart() override { note("onStart"); }
    void onFrame(float) override {
        ++frames;
        if (frames == 1) note("onFrame");
    }
    void onDeactivate() override { note("onDeactivate"); }
    void onDestroy() override { note("onDestroy"); }

    // Counts, then flips the target (a broken link stops here), then counts again.
    void poke();
    void readSelected();
    void startTimer();
    // A sequence whose first wait is followed by a step that hides its own object and goes on.
    void startSelfHider();
    void destroySelf();

private:
    void note(const char* what);
    Sequence timer();
    Sequence selfHider();
};

class Dragger : public Behaviour {
public:
    static void reflect(ClassBuilder<Dragger>& c);
    int begins = 0, steps = 0, ends = 0;
    Vec2 lastWorld{};
    void onDragBegin(const PointerData& d) override {
        ++begins;
        lastWorld = d.world;
    }
    void onDragStep(const PointerData& d) override {
        ++steps;
        lastWorld = d.world;
    }
    void onDragEnd(const PointerData& d) override {
        ++ends;
        lastWorld = d.world;
    }
};

// Carries its object at the finger on every drag step, as the game's draggable things do: kinematic while
// carried when asked (a character), else dynamic (most items); dynamic with gravity scale 2 when let go.
class FingerFollower : public Behaviour {
public:
    static void reflect(ClassBuilder<FingerFollower>& c);
    bool kinematicWhileCarried = false;
    Vec2 finger{};
    void onDragStep(const PointerData& d) override;
    void onDragEnd(const PointerData& d) override;
};

}  // namespace hotel::test
