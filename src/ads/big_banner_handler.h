// Swaps the banners while its object is on: the large banner up and the ordinary one hidden, and back.
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class BigBannerHandler : public Behaviour {
public:
    static void reflect(ClassBuilder<BigBannerHandler>&) {}
    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace hotel
