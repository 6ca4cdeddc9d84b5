// Shows an interstitial one second after its object is switched on, when the internet is reachable.
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class AdCaller : public Behaviour {
public:
    static void reflect(ClassBuilder<AdCaller>&) {}
    void onStart() override;
    void onActivate() override;

private:
    // Ends without showing anything when the object is switched off or destroyed first.
    Sequence wait();
};

}  // namespace hotel
