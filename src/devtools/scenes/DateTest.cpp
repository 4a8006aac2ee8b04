/*
 * Adds two days to a calendar date across a month end and logs 2021/05/02 00:00:00.
 */
#include "devtools/scenes/DateTest.h"

#include <fmt/chrono.h>

#include <chrono>

#include "engine/core/Log.h"

void DateTest::Start() {
    using namespace std::chrono;
    auto day = sys_days(year{2021} / April / 30) + days{2};
    eng::Log::Info("{0}", fmt::format("{:%Y/%m/%d %H:%M:%S}", sys_seconds(day)));
}
