/*
 * Builds local date-times by plain arithmetic on counts since the epoch, from an instant or from
 * calendar fields.
 */
#include "engine/core/LocalTime.h"

#include <ctime>

#include "engine/core/Engine.h"

namespace eng {

LocalDateTime LocalTime::FromWall(Clock::WallTime wall) {
    using namespace std::chrono;
    // Whole seconds serve only to look up the zone offset; the fraction survives because the
    // result starts from wall itself. With an offset of 3600, 12:00:00.5 UTC becomes 13:00:00.5.
    std::time_t t = system_clock::to_time_t(time_point_cast<system_clock::duration>(floor<seconds>(wall)));
    std::tm local{};
    localtime_r(&t, &local);
    return LocalDateTime(wall.time_since_epoch() + seconds(local.tm_gmtoff));
}

LocalDateTime LocalTime::Now() {
    return FromWall(Engine::Exists() ? Engine::Get().WallNow() : std::chrono::system_clock::now());
}

LocalDateTime LocalTime::Make(int year, unsigned month, unsigned day, int hour, int minute, double seconds) {
    using namespace std::chrono;
    local_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    // Hours and minutes are added unchecked, so hour 25 lands on 01:00 the next day.
    return LocalDateTime(date) + duration_cast<system_clock::duration>(hours(hour) + minutes(minute)) +
           duration_cast<system_clock::duration>(duration<double>(seconds));
}

}  // namespace eng
