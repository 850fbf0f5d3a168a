/*
 * The constructor spawns the server and blocks until it reports its display number or about ten
 * seconds pass; the destructor ends it. Failure throws nothing: running() turns false, error()
 * holds the reason, and DISPLAY keeps its earlier value, so a caller can fall back on an existing
 * display.
 */
#pragma once
// Starts a private Xvfb X server for the desktop tests and benchmarks, so they run where no
// display exists (CI) without a wrapper script.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace vf::testing {

class XvfbServer {
public:
    // Empty error: the server runs and DISPLAY names it.
    XvfbServer() { Start(); }
    ~XvfbServer() { Stop(); }
    // A copy would hold the same pid and stop the process a second time.
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "cannot make a pipe";
            return;
        }
        // Xvfb picks a free display number itself and writes it to the descriptor.
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1440x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a server that exits early gives end of file below
        // instead of a wait until the deadline.
        close(fds[1]);
        if (rc != 0) {
            // After a failed spawn the pid's content is unspecified, and running() relies on 0.
            pid_ = 0;
            close(fds[0]);
            error_ = "Xvfb is not installed (apt-get install xvfb)";
            return;
        }
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Reads byte by byte up to the newline: "99\n" gives "99", hence display ":99".
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            if (c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            error_ = "Xvfb did not start";
            Stop();
            return;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
    }

    void Stop() {
        // Also covers the destructor after a failed start; kill with pid 0 would signal the whole
        // process group.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps the child, so no zombie remains.
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    pid_t pid_ = 0;
    std::string error_;
    std::string display_;
};

}  // namespace vf::testing
