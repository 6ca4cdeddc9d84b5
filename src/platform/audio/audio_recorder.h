// Every play request, with its clip, its source and the game time, for tests and the state dump.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace hotel {

struct PlayRecord {
    std::string clip;    // asset id; empty when a voice was played without a clip
    std::string source;  // the label its caller gave, such as the object path
    double time = 0;     // game seconds

    bool operator==(const PlayRecord&) const = default;
};

class AudioRecorder {
public:
    // The oldest records go first once there are more than `capacity`.
    explicit AudioRecorder(std::size_t capacity = 4096) : capacity_(capacity) {}

    void record(PlayRecord play);
    // Hears every record as it is made (the engine mirrors them into its own list).
    void setListener(std::function<void(const PlayRecord&)> listener) { listener_ = std::move(listener); }
    std::vector<PlayRecord> plays() const { return {plays_.begin(), plays_.end()}; }
    void clear() { plays_.clear(); }

private:
    std::size_t capacity_;
    std::deque<PlayRecord> plays_;
    std::function<void(const PlayRecord&)> listener_;
};

}  // namespace hotel
