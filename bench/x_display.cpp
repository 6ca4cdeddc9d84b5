// Starting Xvfb for the window benchmarks: it picks a free display itself and writes its number to a pipe.
#include "x_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

extern char** environ;

namespace hotel::bench {
namespace {

// Our Xvfb, stopped when the benchmark program ends.
struct OwnServer {
    pid_t pid = 0;
    ~OwnServer() {
        // Zero means no server was started; kill with pid 0 would signal our whole process group.
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};
OwnServer server;

std::string startXvfb(std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe for Xvfb";
        return {};
    }
    // The child inherits the write end under the same number, so that number can go on its command
    // line.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1600x900x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must stay unchanged until the spawn has
    // returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server.pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end still open, the read below would never see the end of the
    // pipe if Xvfb died without answering.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        server.pid = 0;
        why = "Xvfb could not be started (the hotel script's setup installs it)";
        return {};
    }
    // Reads up to the newline: "99" and a newline give ":99", and a pipe closed without a digit
    // gives an empty string.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) why = "Xvfb did not say which display it serves";
    return number.empty() ? std::string{} : ":" + number;
}

}  // namespace

bool useXDisplay(std::string& why) {
    static std::string display;
    // A display once found is kept for later calls; after a failure it is still empty, so the next
    // call tries again.
    if (display.empty()) {
        const char* given = std::getenv("DISPLAY");
        display = given && *given ? given : startXvfb(why);
        if (display.empty()) return false;
        setenv("DISPLAY", display.c_str(), 1);
    }
    // SDL reads this when its video subsystem starts, so this must run before then.
    SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

}  // namespace hotel::bench
