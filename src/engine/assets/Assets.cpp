/*
 * Finds asset files by address and reads them, either at once on the calling thread or on a small
 * pool of workers. Both ways go through Resolve, which tries the added roots in order and then the
 * engine's own asset root. A pool job posts its outcome to the engine's queue instead of
 * completing a task on the worker. InstantiateAsync and LoadText build on LoadBytes. The root list
 * and the instantiator are shared state, each behind its own mutex.
 */
#include "engine/assets/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {

std::mutex gRootsMutex;
// Created on first use, so it does not depend on the order of static initialisation. Hold
// gRootsMutex while using the reference.
std::vector<std::filesystem::path>& ExtraRoots() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}

// Tried in this order under each root; the empty entry lets an address that already carries its
// extension match as it stands.
constexpr const char* kExtensions[] = {"", ".bytes", ".json", ".txt", ".png", ".jpg", ".wav", ".ogg", ".ttf"};

// Refuses an empty address, a leading slash, any backslash and any ".." component. Whole
// components are compared, so "a/../b" is refused while "a..b" passes.
bool SafeAddress(std::string_view address) {
    if (address.empty() || address.front() == '/' || address.find('\\') != std::string_view::npos)
        return false;
    std::filesystem::path p(address);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path) {
    // Opening at the end makes tellg return the size, so the buffer is allocated once. An empty
    // file yields an empty vector, while a failed or short read yields no value.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    auto end = in.tellg();
    if (end < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(end));
    in.seekg(0);
    if (!bytes.empty() &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

// A few long-lived threads for asset reads: starting a thread per load costs more than most reads.
// Never destroyed, so workers still waiting when the process exits touch nothing that is gone.
class WorkerPool {
public:
    static WorkerPool& Get() {
        static auto* pool = new WorkerPool();
        return *pool;
    }
    void Submit(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        // Notified after the lock is released, so the woken worker need not wait for this thread
        // to let go of the mutex.
        ready_.notify_one();
    }

private:
    WorkerPool() {
        // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives
        // two threads, and 16 cores give four.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        for (unsigned i = 0; i < n; ++i) std::thread([this] { Run(); }).detach();
    }
    void Run() {
        while (true) {
            // Made anew each round, so a finished job and what it captured are destroyed before
            // the worker waits again.
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                // The predicate covers spurious wake-ups and jobs queued before this worker began
                // to wait.
                ready_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job();
            } catch (...) {
                // A job that throws loses its own result only; the worker stays.
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
};

}  // namespace

void Assets::AddSearchRoot(std::filesystem::path root) {
    std::lock_guard lock(gRootsMutex);
    auto& roots = ExtraRoots();
    // A root added twice keeps its first place in the search order.
    if (std::find(roots.begin(), roots.end(), root) != roots.end()) return;
    roots.push_back(std::move(root));
}

void Assets::ClearSearchRoots() {
    std::lock_guard lock(gRootsMutex);
    ExtraRoots().clear();
}

std::optional<std::filesystem::path> Assets::Resolve(std::string_view address) {
    if (!SafeAddress(address)) return std::nullopt;
    std::vector<std::filesystem::path> roots;
    {
        std::lock_guard lock(gRootsMutex);
        // Copied so that the file checks below run without holding the lock.
        roots = ExtraRoots();
    }
    roots.push_back(Resources::AssetRoot());
    // Roots take precedence over extensions: "x.png" in an added root wins over a plain "x" in the
    // engine's asset root.
    for (auto& root : roots) {
        for (const char* ext : kExtensions) {
            auto path = root / (std::string(address) + ext);
            // With an error code, a path that cannot be examined counts as no match instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Assets::LoadBytesNow(std::string_view address) {
    auto path = Resolve(address);
    if (!path) return std::nullopt;
    return ReadAll(*path);
}

std::optional<std::string> Assets::LoadTextNow(std::string_view address) {
    auto bytes = LoadBytesNow(address);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

Task<std::vector<uint8_t>> Assets::LoadBytes(std::string address) {
    TaskSource<std::vector<uint8_t>> source;
    auto task = source.GetTask();
    // Fetched on the calling thread and captured, so the job does not go through Engine from a
    // worker.
    auto queue = Engine::Get().QueueHandle();
    WorkerPool::Get().Submit([source, queue, address = std::move(address)]() mutable {
        std::optional<std::vector<uint8_t>> bytes;
        std::exception_ptr error;
        try {
            bytes = LoadBytesNow(address);
        } catch (...) {
            error = std::current_exception();  // out of memory on a huge file: fail the task, not the worker
        }
        // The posted function settles the task in one of three ways: the caught exception, the
        // bytes, or AssetNotFound when no file could be resolved or read.
        queue->Post([source, bytes = std::move(bytes), error, address]() mutable {
            if (error)
                source.SetError(error);
            else if (bytes)
                source.SetResult(std::move(*bytes));
            else
                source.SetException(AssetNotFound(address));
        });
    });
    return task;
}

// Unlike LoadBytes, this also runs the caller's `work` on the worker and posts only the Completion
// it returns. `work` receives no value for a missing file and must report failures through its
// Completion: an exception leaving it ends in the pool's catch, and nothing is posted.
void Assets::RunOnWorker(
    std::string address,
    std::function<Completion(const std::string&, std::optional<std::vector<uint8_t>>)> work) {
    auto queue = Engine::Get().QueueHandle();
    WorkerPool::Get().Submit([queue, address = std::move(address), work = std::move(work)]() mutable {
        Completion done = work(address, LoadBytesNow(address));
        queue->Post(std::move(done));
        SDL_TLSCleanup();  // a decoder's SDL error text lives in this thread's storage
    });
}

namespace {
std::mutex gInstantiatorMutex;
std::shared_ptr<AssetInstantiator>& Instantiator() {
    static std::shared_ptr<AssetInstantiator> instantiator;
    return instantiator;
}
}  // namespace

void Assets::SetInstantiator(std::shared_ptr<AssetInstantiator> instantiator) {
    std::lock_guard lock(gInstantiatorMutex);
    Instantiator() = std::move(instantiator);
}

Task<Ref<GameObject>> Assets::InstantiateAsync(std::string address, GameObject* parentObject) {
    Ref<GameObject> parent(parentObject);
    // Tells "no parent was asked for" from "the parent was destroyed during the read". Without it,
    // a lost parent would look like a request for a new root; instead the result is an empty Ref.
    bool hasParent = parentObject != nullptr;
    std::shared_ptr<AssetInstantiator> instantiator;
    {
        std::lock_guard lock(gInstantiatorMutex);
        // The shared copy keeps this instantiator alive across the await, even if SetInstantiator
        // replaces it meanwhile.
        instantiator = Instantiator();
    }
    if (!instantiator) throw std::logic_error("no layout instantiator is installed");
    auto bytes = co_await LoadBytes(address);
    // Looked up again after the await, because the object may have been destroyed in the meantime.
    GameObject* parentNow = parent.Get();
    if (hasParent && !parentNow) co_return Ref<GameObject>();
    co_return Ref<GameObject>(instantiator->Instantiate(address, bytes, parentNow));
}

Task<std::string> Assets::LoadText(std::string address) {
    auto bytes = co_await LoadBytes(std::move(address));
    // The bytes are taken as they are, without conversion or a check of their encoding.
    co_return std::string(bytes.begin(), bytes.end());
}

}  // namespace eng
