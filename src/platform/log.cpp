/*
 * Stamps and stores log lines, dropping the oldest beyond the capacity, so the search and the
 * error count see only the lines still held.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace hotel {

const char* levelName(LogLevel level) { return level == LogLevel::Info ? "info" : "error"; }

void Log::write(LogLevel level, std::string text) {
    // Without a clock every line is stamped 0.
    const double t = clock_ ? clock_() : 0.0;
    if (echo_) std::fprintf(stderr, "[%8.3f] %s: %s\n", t, levelName(level), text.c_str());
    // The text is moved away here, so the echo has to come first.
    lines_.push_back({level, std::move(text), t});
    while (lines_.size() > capacity_) lines_.pop_front();
}

bool Log::contains(const std::string& fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

std::size_t Log::errorCount() const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

}  // namespace hotel
