#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/core/Log.h"

/// A server in a child process, so its CPU and memory can be read apart from the driver's. The child calls
/// `serve(ready)` with logging off; `ready(port)` sends the bound port back through a pipe. Destroying the
/// handle sends SIGTERM and waits for the child.
struct ChildServer {
    template <class Serve>
    explicit ChildServer(Serve serve) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            eng::Log::SetEnabled(false);
            serve([&](unsigned short p) {
                if (write(fds[1], &p, sizeof p) != sizeof p) _exit(1);
                close(fds[1]);
            });
            _exit(0);
        }
        close(fds[1]);
        if (read(fds[0], &port, sizeof port) != sizeof port) throw std::runtime_error("server did not start");
        close(fds[0]);
    }
    ~ChildServer() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    pid_t pid = 0;
    unsigned short port = 0;
};
