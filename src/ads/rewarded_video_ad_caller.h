// A lock object: pressed, it plays a rewarded video; once the reward is earned it switches itself off,
// and stays off in later runs, remembered under its object's name in the stored preferences.
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class RewardedVideoAdCaller : public Behaviour {
public:
    static void reflect(ClassBuilder<RewardedVideoAdCaller>& c);
    void onActivate() override;

    void WatchRewardedVideo();
    void VideoWatches();

private:
    void showVideo();
};

}  // namespace hotel
