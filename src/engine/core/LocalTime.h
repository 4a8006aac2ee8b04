#pragma once
#include <chrono>

#include "engine/core/Clock.h"

namespace eng {

/// A calendar date-time on the device's local clock face, with no time zone attached.
using LocalDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

/// Local date-times from the engine's wall clock.
class LocalTime {
public:
    /// The wall-clock instant as the device's clock face shows it (the zone's offset at that instant).
    static LocalDateTime FromWall(Clock::WallTime wall);
    /// The current local date-time on the current engine's wall clock (the system clock without an engine).
    static LocalDateTime Now();
    /// A local date-time from its fields; seconds may carry a fraction.
    static LocalDateTime Make(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              double seconds = 0);
};

}  // namespace eng
