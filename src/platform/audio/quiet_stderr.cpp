/*
 * Points the standard error descriptor at /dev/null on construction and back on destruction;
 * saved_ holds a duplicate of the old one, and while it is negative the destructor has nothing to
 * restore.
 */
#include "platform/audio/quiet_stderr.h"

#include <cstdio>
#include <cstdlib>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define HOTEL_QUIET_STDERR 1
#endif

namespace hotel {

QuietStderr::QuietStderr() {
#ifdef HOTEL_QUIET_STDERR
    // OpenAL's own log, unless someone asked for it.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Text written before the switch still goes to the old place.
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) dup2(null, STDERR_FILENO);
    close(null);
#endif
}

QuietStderr::~QuietStderr() {
#ifdef HOTEL_QUIET_STDERR
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
#endif
}

}  // namespace hotel
