// The ad network's own thread: runs handed-over calls one after another, in order, until it is stopped.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/services/log.h"

namespace hotel {

class AdEventThread {
public:
    explicit AdEventThread(Log& log) : log_(log) {}
    AdEventThread(const AdEventThread&) = delete;
    AdEventThread& operator=(const AdEventThread&) = delete;
    // Finishes the call that is running, drops the rest and joins: their targets may be gone.
    ~AdEventThread();

    // Queues a call; the thread starts with the first one.
    void run(std::function<void()> call);
    // The id of the thread once started; tests compare it with the caller's.
    std::thread::id id() const;

private:
    void loop();

    Log& log_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> calls_;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id id_;
};

}  // namespace hotel
