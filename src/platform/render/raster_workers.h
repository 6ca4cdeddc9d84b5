// A few threads that rasterise pictures in the background, so a display scale other than the build's is
// made in parallel while the cached picture is shown scaled. The browser build has no threads of its own:
// there a job runs on the game thread as it is submitted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/sdl_handles.h"

namespace hotel {

class RasterWorkers {
public:
    using Job = std::function<SurfacePtr()>;

    explicit RasterWorkers(unsigned threads);
    ~RasterWorkers();  // jobs not yet started are dropped; their futures report a broken promise
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    std::future<SurfacePtr> submit(Job job);

private:
#ifndef __EMSCRIPTEN__
    void run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::pair<Job, std::promise<SurfacePtr>>> queue_;
    std::vector<std::jthread> threads_;
#endif
};

}  // namespace hotel
