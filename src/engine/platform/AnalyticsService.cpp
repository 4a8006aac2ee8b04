/*
 * Collects named events as JSON lines in memory and lets one worker thread append them to the
 * session's file. Start() resets the session state and spawns the worker; SendEvent() fills
 * buffer_ under mutex_; Worker() swaps the buffer out and writes it with the mutex released.
 * Flush() compares the counters sent_ and handled_ to know when its events are done. End() asks
 * the worker to stop, joins it and only then marks the session inactive.
 */
#include "engine/platform/AnalyticsService.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Four 32-bit random values, each zero-padded to eight hex digits, give an id of 32 characters.
std::string NewSessionId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
    return id;
}

// The system clock stands in when no engine exists, so a session can also run without one.
Clock::WallTime WallNow() {
    return Engine::Exists() ? Engine::Get().WallNow() : std::chrono::system_clock::now();
}

/// "2026-12-27T14:43:18.123Z"
std::string IsoTime(Clock::WallTime time) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    auto whole = std::chrono::floor<std::chrono::seconds>(time);
    // The remainder of a negative number is negative in C++, so a time before 1970 needs the
    // correction: -1 ms becomes 999, which fits the second that floor rounded down to.
    long long fraction = ((ms % 1000) + 1000) % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", whole, fraction);
}

}  // namespace

AnalyticsService& AnalyticsService::Shared() {
    static AnalyticsService service;
    return service;
}

AnalyticsService::~AnalyticsService() {
    End();
}

void AnalyticsService::Start(const std::string& appId, const std::string& channel) {
    // Must come before the lock: Stop() takes the same non-recursive mutex, and assigning to
    // worker_ while it is still joinable would terminate the process.
    End();
    std::lock_guard lock(mutex_);
    appId_ = appId;
    channel_ = channel;
    profile_.clear();
    sessionId_ = NewSessionId();
    auto stamp = std::chrono::time_point_cast<std::chrono::seconds>(WallNow());
    file_ = DataDirectory::Get() / "analytics" /
            fmt::format("session-{:%Y%m%d-%H%M%S}-{}.jsonl", stamp, sessionId_.substr(0, 8));
    buffer_.clear();
    sent_ = handled_ = 0;
    stop_ = false;
    flushRequested_ = false;
    warned_ = false;
    active_ = true;
    // Spawned last, because the worker reads file_ before it first takes the mutex.
    worker_ = std::thread([this] { Worker(); });
}

void AnalyticsService::SetProfile(const std::string& profileId) {
    std::lock_guard lock(mutex_);
    profile_ = profileId;
}

void AnalyticsService::SendEvent(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!active_) return;
    nlohmann::ordered_json line = {{"time", IsoTime(WallNow())},
                                   {"session", sessionId_},
                                   {"profile", profile_},
                                   {"channel", channel_},
                                   {"name", name}};
    // Invalid UTF-8 is replaced instead of making dump() throw, and indent -1 keeps the event on
    // one line.
    buffer_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    ++sent_;
    if (buffer_.size() >= kFlushCount) wake_.notify_one();
}

void AnalyticsService::Flush() {
    std::unique_lock lock(mutex_);
    if (!active_) return;
    // The target is fixed here, so events sent during the wait do not prolong it. With sent_ at 10
    // and handled_ at 7, the wait ends once three more are written or dropped.
    size_t target = sent_;
    flushRequested_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return handled_ >= target || !active_; });
}

void AnalyticsService::End() {
    Stop();
}

void AnalyticsService::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (!active_) return;
        stop_ = true;
    }
    wake_.notify_one();
    // Joined without holding the mutex, since the worker needs it to take the last events and
    // leave its loop.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    active_ = false;
    written_.notify_all();
}

bool AnalyticsService::SessionActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

std::filesystem::path AnalyticsService::SessionFile() const {
    std::lock_guard lock(mutex_);
    return active_ ? file_ : std::filesystem::path();
}

void AnalyticsService::RemoveOldSessions() const {
    // Names start with the session's start time, so their order is the order of the sessions.
    std::error_code ec;
    std::vector<std::filesystem::path> sessions;
    // With the error code overload a missing folder gives an empty loop instead of an exception.
    for (auto& entry : std::filesystem::directory_iterator(file_.parent_path(), ec)) {
        auto name = entry.path().filename().string();
        if (name.starts_with("session-") && name.ends_with(".jsonl") && entry.path() != file_)
            sessions.push_back(entry.path());
    }
    if (sessions.size() < kKeptSessions) return;
    std::sort(sessions.begin(), sessions.end());
    // Leaves kKeptSessions - 1 older files, as the current session's file is the last one of the
    // quota. With 22 older files, indexes 0 to 2 go and 19 stay.
    for (size_t i = 0; i + kKeptSessions - 1 < sessions.size(); ++i) std::filesystem::remove(sessions[i], ec);
}

void AnalyticsService::Worker() {
    RemoveOldSessions();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kFlushInterval,
                       [&] { return stop_ || flushRequested_ || buffer_.size() >= kFlushCount; });
        // Cleared before the mutex is released, so a Flush() that arrives during the write keeps
        // its request for the next round.
        flushRequested_ = false;
        std::vector<std::string> lines;
        lines.swap(buffer_);
        bool stopping = stop_;
        lock.unlock();
        if (!lines.empty()) WriteOut(lines);
        lock.lock();
        // Counts dropped events too; otherwise Flush() would wait on after a failed write.
        handled_ += lines.size();
        written_.notify_all();
        // Uses the value of stop_ read before the write: a stop that came in during it gets
        // another round, which takes the events buffered meanwhile.
        if (stopping && buffer_.empty()) return;
    }
}

// Call it with mutex_ released, because the failure path locks it to check warned_.
void AnalyticsService::WriteOut(std::vector<std::string>& lines) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (out) {
        for (auto& line : lines) out << line << '\n';
        out.flush();
    }
    if (out) return;
    std::lock_guard lock(mutex_);
    if (warned_) return;
    warned_ = true;
    Log::Warning("Analytics events cannot be written to {0}; this session's events are dropped",
                 file_.string());
}

}  // namespace eng
