// The ad manager: one per scene, reached through its single-instance accessor. The banner comes with the
// ad start-up; until then showing it does nothing.
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class AdManager : public Behaviour {
public:
    static void reflect(ClassBuilder<AdManager>& c);
    // The first active ad manager of the loaded scenes; empty when there is none.
    static Ref<AdManager> Instance();
    void bannerShow() {}
};

}  // namespace hotel
