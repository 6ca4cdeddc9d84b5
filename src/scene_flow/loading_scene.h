// The hotel's pretend loading overlay: each time it is shown, half a second of waiting, a bar filled in
// twenty steps over one second, a second held full, then the overlay hides itself.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/ui/image.h"

namespace hotel {

template <class T>
class ClassBuilder;

class LoadingScene : public Behaviour {
public:
    static void reflect(ClassBuilder<LoadingScene>& c);

    Ref<Image> Progressbar;

    void onActivate() override;

private:
    Sequence LoadAsynchronously();

    float myProgress = 0;
};

}  // namespace hotel
