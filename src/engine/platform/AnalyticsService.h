#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

/// The local analytics service: one session at a time, started with an app id and a channel; each event
/// (time, session, profile, channel, name) becomes one JSON line in the session's own file under
/// <data folder>/analytics/. Events are buffered and written by a worker thread, never in the frame; End()
/// writes what is left. A file that cannot be written costs one warning per session; the events are dropped.
/// Only the newest kKeptSessions session files are kept.
class AnalyticsService {
public:
    /// The process's service.
    static AnalyticsService& Shared();

    AnalyticsService() = default;
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    /// Begins a session (ending one still open).
    void Start(const std::string& appId, const std::string& channel);
    /// The profile every later event carries.
    void SetProfile(const std::string& profileId);
    /// Buffers one event by name; nothing happens outside a session.
    void SendEvent(const std::string& name);
    /// Writes the buffered events and ends the session.
    void End();
    /// Waits until every event sent so far has been written (or dropped).
    void Flush();

    bool SessionActive() const;
    /// The open session's file (empty without a session).
    std::filesystem::path SessionFile() const;
    const std::string& SessionId() const { return sessionId_; }

    /// Buffered events are written after this long, or sooner when this many gather.
    static constexpr std::chrono::milliseconds kFlushInterval{2000};
    static constexpr size_t kFlushCount = 64;
    /// Session files kept in the folder; older ones are removed when a session starts.
    static constexpr size_t kKeptSessions = 20;

private:
    void Worker();
    void RemoveOldSessions() const;
    void WriteOut(std::vector<std::string>& lines);
    void Stop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<std::string> buffer_;
    size_t sent_ = 0;     // events handed in this session
    size_t handled_ = 0;  // events written or dropped
    bool stop_ = false;
    bool flushRequested_ = false;
    bool active_ = false;
    bool warned_ = false;
    std::thread worker_;
    std::filesystem::path file_;
    std::string sessionId_;
    std::string appId_;
    std::string channel_;
    std::string profile_;
};

}  // namespace eng
