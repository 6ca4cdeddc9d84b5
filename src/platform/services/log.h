// The debug log: info and error lines to stderr and to a ring buffer that tests and the state dump read.
// Any thread may write; lines keep the order in which they were written.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace hotel {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    double time = 0;  // game seconds when written
};

class Log {
public:
    explicit Log(std::size_t capacity = 4096) : capacity_(capacity) {}

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    // The game time that new lines are stamped with; the engine sets it every frame.
    void setTime(double seconds) { now_.store(seconds, std::memory_order_relaxed); }
    void setEcho(bool toStderr) { echo_.store(toStderr, std::memory_order_relaxed); }

    std::vector<LogLine> lines() const;
    // Lines written since the start, including those the ring has let go; with `since`, a reader can
    // take only what is new.
    std::uint64_t linesWritten() const;
    // The lines written after the first `written` ones that the ring still holds, oldest first.
    std::vector<LogLine> since(std::uint64_t written) const;
    bool contains(const std::string& fragment) const;
    std::size_t errorCount() const;
    void clear();

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<LogLine> lines_;
    std::atomic<double> now_{0.0};
    std::atomic<bool> echo_{true};
    std::uint64_t linesWritten_ = 0;  // under the mutex
};

const char* levelName(LogLevel level);

}  // namespace hotel
