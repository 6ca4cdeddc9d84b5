/*
 * Runs picture jobs and delivers each surface, or the exception thrown instead, through a future.
 * With threads, submit queues a job with its promise and wakes a worker, and the mutex guards the
 * queue; in the browser build submit does the work itself.
 */
#include "platform/render/raster_workers.h"

#include <algorithm>

namespace hotel {

#ifdef __EMSCRIPTEN__
RasterWorkers::RasterWorkers(unsigned) {}

RasterWorkers::~RasterWorkers() = default;

std::future<SurfacePtr> RasterWorkers::submit(Job job) {
    // The future is already complete when it is returned, so waiting on it cannot block.
    std::promise<SurfacePtr> promise;
    try {
        promise.set_value(job());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
    return promise.get_future();
}
#else
RasterWorkers::RasterWorkers(unsigned threads) {
    // At least one thread, or queued jobs would never run.
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        threads_.emplace_back([this](std::stop_token stop) { run(stop); });
}

RasterWorkers::~RasterWorkers() {
    // All are asked to stop before the first join, so they wind down side by side.
    for (auto& t : threads_) t.request_stop();
    wake_.notify_all();
    threads_.clear();  // joins
}

std::future<SurfacePtr> RasterWorkers::submit(Job job) {
    std::promise<SurfacePtr> promise;
    // Taken before the promise is moved into the queue.
    auto future = promise.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(job), std::move(promise));
    }
    wake_.notify_one();
    return future;
}

void RasterWorkers::run(std::stop_token stop) {
    for (;;) {
        std::pair<Job, std::promise<SurfacePtr>> item;
        {
            // Held only while an item is taken, so jobs run in parallel and submit is not kept
            // waiting.
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            item.second.set_value(item.first());
        } catch (...) {
            item.second.set_exception(std::current_exception());
        }
    }
}
#endif

}  // namespace hotel
