/*
 * Time stamps are plain calendar arithmetic from one fixed 08:00 epoch, so the two conversions
 * mirror each other and neither consults a time zone. The day helpers floor to midnight before
 * they compare or move dates. The random helpers go through the engine's shared generator, so a
 * seed set here also fixes the shuffles that follow.
 */
#include "framework/core/VeyUtils.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/Platform.h"
#include "engine/core/Random.h"

const std::array<std::string, 7> VeyUtils::DayOfWeek = {"日", "一", "二", "三", "四", "五", "六"};

VeyUtils::DateTime VeyUtils::Epoch() {
    using namespace std::chrono;
    return DateTime(local_days{year{1970} / January / 1}) + hours(8);
}

VeyUtils::DateTime VeyUtils::Now() {
    return eng::LocalTime::Now();
}

int64_t VeyUtils::DateTime2UnixTimestamp(DateTime time) {
    // duration_cast truncates toward zero, as the rule asks.
    return std::chrono::duration_cast<std::chrono::seconds>(time - Epoch()).count();
}

VeyUtils::DateTime VeyUtils::UnixTimestamp2DateTime(int64_t timestamp) {
    return Epoch() + std::chrono::seconds(timestamp);
}

int VeyUtils::DayDiffOfNow(DateTime dt) {
    using namespace std::chrono;
    // Both sides drop their time of day first, so 23:59 yesterday seen at 00:01 today gives 1, not
    // 0.
    return static_cast<int>((floor<days>(Now()) - floor<days>(dt)).count());
}

VeyUtils::DateTime VeyUtils::GetFutureDate(DateTime from, int addDays) {
    using namespace std::chrono;
    // The time of day is lost: January 30 at 15:00 plus 3 days gives February 2 at 00:00.
    return DateTime(floor<days>(from) + days(addDays));
}

const std::string& VeyUtils::GetDayOfWeek(int dayOfWeek) {
    if (dayOfWeek < 0 || dayOfWeek >= static_cast<int>(DayOfWeek.size()))
        throw std::out_of_range("day of week must be 0 to 6, not " + std::to_string(dayOfWeek));
    return DayOfWeek[static_cast<size_t>(dayOfWeek)];
}

int VeyUtils::NextIndex(int n) {
    // Still one draw for n <= 1, so every step of a shuffle draws exactly once.
    int index = eng::Random::Range(0, n > 1 ? n : 1);
    return n > 1 ? index : 0;
}

void VeyUtils::SeedRandom(uint32_t seed) {
    eng::Random::InitState(seed);
}

bool VeyUtils::IsRuntimeEditor() {
    return eng::Platform::IsEditor();
}
