/*
 * Passes each emitted record to standard error and to the registered sinks, and offers a capture
 * that stores records through such a sink. One mutex guards the sink table, and Emit holds it
 * while the sinks run, so they see records one at a time. A sink must therefore not log, add a
 * sink or disconnect one, as the mutex is not recursive.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    // Keyed by rising id, so Emit calls the sinks in the order they were added.
    std::map<uint64_t, Log::Sink> sinks;
    uint64_t nextId = 1;
};

// Built on first use, so logging already works while other static objects are being initialized.
LogState& State() {
    static LogState state;
    return state;
}

/// The sinks' connections lead here.
class SinkLinks : public ConnectionTarget {
public:
    void Disconnect(uint64_t id) override {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.sinks.erase(id);
    }
    bool IsConnected(uint64_t id) const override {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        return s.sinks.count(id) > 0;
    }
};

// One target serves all sinks; the id in each connection tells them apart.
const std::shared_ptr<ConnectionTarget>& Links() {
    static const std::shared_ptr<ConnectionTarget> links = std::make_shared<SinkLinks>();
    return links;
}

// Atomic because these switches are read and set without the log mutex.
std::atomic<bool> gEnabled{true};
std::atomic<bool> gConsole{true};

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::SetEnabled(bool enabled) {
    gEnabled = enabled;
}
bool Log::IsEnabled() {
    return gEnabled;
}
void Log::SetConsoleEnabled(bool enabled) {
    gConsole = enabled;
}

Connection Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    uint64_t id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return Connection(Links(), id);
}

void Log::Emit(const LogRecord& record) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (gConsole) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(record.level), record.text.c_str());
    }
    for (auto& [id, sink] : s.sinks) sink(record);
}

LogCapture::LogCapture() {
    // The callback holds a raw this, so it must be gone before the object is. It runs under the
    // log mutex and then takes mutex_, always in that order.
    sink_ = Log::AddSink([this](const LogRecord& r) {
        std::lock_guard lock(mutex_);
        records_.push_back(r);
    });
}

LogCapture::~LogCapture() {
    // Erasing the sink needs the mutex that Emit holds during its calls, so afterwards no callback
    // into this object is running or can start.
    sink_.Disconnect();
}

std::vector<LogRecord> LogCapture::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& r : records_)
        if (r.level == level) out.push_back(r.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    // Takes no lock here, because IndexOf locks mutex_ itself and a second lock would deadlock.
    return IndexOf(text) >= 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& r : records_)
        if (r.level == level && r.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::IndexOf(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace eng
