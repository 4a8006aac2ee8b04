/*
 * Opens the lock file and polls for an exclusive flock() until it succeeds, fails or the time is
 * up. The open descriptor in fd_ is the lock; after a failure fd_ stays -1 and error_ says why.
 */
#include "engine/platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace eng {

FileLock::FileLock(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = "cannot open " + path.string() + ": " + std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = "cannot lock " + path.string() + ": " + std::strerror(errno);
            break;
        }
        // Checked only after an attempt, so a timeout of zero still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = path.string() + " is held by another process";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fd);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file lets go of the lock
}

}  // namespace eng
