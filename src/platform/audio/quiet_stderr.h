// Keeps what the sound libraries print about a missing device (their own error lines) out of the terminal:
// the game says it once, in its own words, through its log.
#pragma once

namespace hotel {

// While alive, the process's standard error goes nowhere; the old one comes back when it ends. Only for
// the short calls that open a sound device, on the desktop; elsewhere it does nothing.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace hotel
