/*
 * Provides engine time from the operating system or from a clock moved by hand.
 */
#include "engine/core/Clock.h"

namespace eng {

double SystemClock::Seconds() const {
    using namespace std::chrono;
    // The steady clock is not moved by changes to the system date.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Clock::WallTime SystemClock::WallNow() const {
    return std::chrono::system_clock::now();
}

ManualClock::ManualClock(WallTime wallStart) : wallStart_(wallStart) {}

Clock::WallTime ManualClock::WallNow() const {
    using namespace std::chrono;
    return wallStart_ + duration_cast<system_clock::duration>(duration<double>(wallOffset_));
}

void ManualClock::Advance(double seconds) {
    seconds_ += seconds;
    wallOffset_ += seconds;
}

void ManualClock::SetWall(WallTime wall) {
    wallStart_ = wall;
    // The offset counts from the new start, so time advanced earlier is not added again.
    wallOffset_ = 0;
}

}  // namespace eng
