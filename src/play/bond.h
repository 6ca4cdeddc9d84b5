// A prop that wiggles when its place opens: its animation runs for two seconds, then stops in its pose.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace hotel {

template <class T>
class ClassBuilder;

class bond : public Behaviour {
public:
    static void reflect(ClassBuilder<bond>&) {}

    static constexpr double kWiggleSeconds = 2.0;

    void onStart() override;

private:
    static Sequence wait(Ref<bond> self);  // runs on the hub
};

}  // namespace hotel
