#pragma once
#include <chrono>
#include <memory>

namespace eng {

/// Source of the engine's time: a monotonic clock for frames and a wall clock for dates.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    /// Monotonic seconds from an arbitrary origin.
    virtual double Seconds() const = 0;
    /// The device's wall-clock time.
    virtual WallTime WallNow() const = 0;
    /// Whether the frame loop should sleep to keep its target frame rate.
    virtual bool IsRealTime() const { return true; }
};

/// The operating system's clocks.
class SystemClock final : public Clock {
public:
    double Seconds() const override;
    WallTime WallNow() const override;
};

/// A clock that moves only when told to; tests step frames with it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime wallStart = WallTime(std::chrono::seconds(1'700'000'000)));
    double Seconds() const override { return seconds_; }
    WallTime WallNow() const override;
    bool IsRealTime() const override { return false; }
    /// Moves both clocks forward.
    void Advance(double seconds);
    /// Sets the wall clock without moving the monotonic one.
    void SetWall(WallTime wall);

private:
    double seconds_ = 0;
    WallTime wallStart_;
    double wallOffset_ = 0;
};

}  // namespace eng
