// The debug log: info and error lines to stderr and to a ring buffer that tests and the state dump read.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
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

    // Where lines get their time stamp; the engine sets it to its game clock.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void setEcho(bool toStderr) { echo_ = toStderr; }

    std::vector<LogLine> lines() const { return {lines_.begin(), lines_.end()}; }
    bool contains(const std::string& fragment) const;
    std::size_t errorCount() const;
    void clear() { lines_.clear(); }

private:
    std::size_t capacity_;
    std::deque<LogLine> lines_;
    std::function<double()> clock_;
    bool echo_ = true;
};

const char* levelName(LogLevel level);

}  // namespace hotel
