/*
 * Collects jobs under a mutex and runs them in batches outside it.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace eng {

void MainThreadQueue::Post(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

size_t MainThreadQueue::Drain() {
    std::vector<Job> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping first lets a running job call Post without deadlock; its new job waits for the
        // next Drain.
        batch.swap(jobs_);
    }
    for (auto& job : batch) {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error("main-thread job failed: {0}", e.what());
        }
    }
    return batch.size();
}

void MainThreadQueue::Clear() {
    // Declared before the lock, so the dropped jobs are destroyed after the mutex is released.
    std::vector<Job> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(jobs_);
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace eng
