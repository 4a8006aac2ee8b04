#pragma once
#include <chrono>
#include <filesystem>
#include <string>

namespace eng {

/// An exclusive advisory lock (flock) on a lock file, shared by every process that opens the same file:
/// held from construction until destruction. The file is created when missing and never removed.
class FileLock {
public:
    /// Takes the lock, waiting up to timeout for another holder to let go; see Held() and Error().
    FileLock(const std::filesystem::path& path, std::chrono::milliseconds timeout);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    /// Why the lock was not taken (empty when held).
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace eng
