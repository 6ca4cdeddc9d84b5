// The foot trigger of a character: floors hold it still, the jumper carries it, a stage makes it a singer,
// and a dropped item that falls on the feet is let through from then on.
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;
class SceneObject;

class Triggerfloor : public Behaviour {
public:
    static void reflect(ClassBuilder<Triggerfloor>&) {}

    // How long a character that landed on a floor waits before its box collider is on again.
    static constexpr double kColliderBackSeconds = 1.0;
    // The size a character shrinks to on a stage, on every axis.
    static constexpr float kStageScale = 0.9f;

    void onTriggerBegin(const Contact& contact) override;

private:
    SceneObject& character();  // the foot trigger's parent's parent
    static Sequence wait(Ref<Triggerfloor> self);  // the box collider back on; runs on the hub
};

}  // namespace hotel
