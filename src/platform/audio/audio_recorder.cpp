// The record of play requests.
#include "platform/audio/audio_recorder.h"

namespace hotel {

void AudioRecorder::record(PlayRecord play) {
    plays_.push_back(std::move(play));
    if (listener_) listener_(plays_.back());
    while (plays_.size() > capacity_) plays_.pop_front();
}

}  // namespace hotel
