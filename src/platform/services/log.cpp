/*
 * Stores log lines in a bounded queue under one mutex, which also guards the running count of
 * lines written. Time and echo are atomics, so setting them does not wait for a writer. Readers
 * get copies, made under the lock.
 */
#include "platform/services/log.h"

#include <algorithm>
#include <cstdio>

namespace hotel {

const char* levelName(LogLevel level) { return level == LogLevel::Info ? "info" : "error"; }

void Log::write(LogLevel level, std::string text) {
    const double t = now_.load(std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    if (echo_.load(std::memory_order_relaxed))
        std::fprintf(stderr, "[%8.3f] %s: %s\n", t, levelName(level), text.c_str());
    lines_.push_back({level, std::move(text), t});
    ++linesWritten_;
    while (lines_.size() > capacity_) lines_.pop_front();
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::uint64_t Log::linesWritten() const {
    std::lock_guard lock(mutex_);
    return linesWritten_;
}

std::vector<LogLine> Log::since(std::uint64_t written) const {
    std::lock_guard lock(mutex_);
    // With 10 lines written and 4 held, since(3) wants 7 but gets the 4 held, since(9) gets 1, and
    // since(12) gets none because the inner min stops the subtraction from wrapping.
    const std::uint64_t fresh = std::min<std::uint64_t>(linesWritten_ - std::min(written, linesWritten_), lines_.size());
    return {lines_.end() - static_cast<std::ptrdiff_t>(fresh), lines_.end()};
}

bool Log::contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

std::size_t Log::errorCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    // The count of lines written is left alone, so positions that readers saved for since() stay
    // valid.
    lines_.clear();
}

}  // namespace hotel
