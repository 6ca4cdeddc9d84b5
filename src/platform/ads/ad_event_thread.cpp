#include "platform/ads/ad_event_thread.h"

#include <exception>
#include <string>

namespace hotel {

AdEventThread::~AdEventThread() {
    std::deque<std::function<void()>> dropped;  // what its callers held is released outside the lock
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(calls_);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AdEventThread::run(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { loop(); });
        id_ = thread_.get_id();
    }
    wake_.notify_one();
}

std::thread::id AdEventThread::id() const {
    std::lock_guard lock(mutex_);
    return id_;
}

void AdEventThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !calls_.empty(); });
        if (calls_.empty()) return;  // stopping, and nothing left
        {
            auto call = std::move(calls_.front());
            calls_.pop_front();
            lock.unlock();
            try {
                call();
            } catch (const std::exception& e) {
                log_.error(std::string("ad event handler failed: ") + e.what());
            }
        }  // what the call held is released before the queue is locked again
        lock.lock();
    }
}

}  // namespace hotel
