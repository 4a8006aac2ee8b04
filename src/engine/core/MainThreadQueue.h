#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

/// Work that other threads hand to the main thread; drained once per frame.
class MainThreadQueue {
public:
    using Job = std::function<void()>;
    /// Safe from any thread.
    void Post(Job job);
    /// Runs every job posted so far, in posting order (main thread). Returns how many ran.
    size_t Drain();
    /// Drops what is queued without running it.
    void Clear();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
};

}  // namespace eng
