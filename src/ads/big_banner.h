// The large banner: a 300 x 250 rectangle in the bottom-right corner, loaded hidden and shown on demand.
// One controller per scene; the banner itself is class-wide, like the ordinary one.
#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class BigBanner : public Behaviour {
public:
    static void reflect(ClassBuilder<BigBanner>& c);
    // The registered controller: a weak link, broken once its scene has ended.
    static Ref<BigBanner> Instance();

    std::string bannerID;  // empty in the scene: the network's test banner unit

    void onCreate() override;
    void onStart() override;

    void RequestBanner();
    void bannerBigBannerShow();
    void bannerBigBannerHide();

private:
    void ListenToAdEvents();
    bool removed_ = false;
};

}  // namespace hotel
