/*
 * Checks the helpers for time stamps, dates, shuffling, list logging and platform queries against
 * worked values. The time tests set the engine's wall clock and switch the time zone for a scope,
 * since Now depends on both. The shuffle tests seed the engine's generator and then compare the
 * next number drawn, which shows how many draws a shuffle has used as well as the order it gave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <map>
#include <numeric>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "framework/core/VeyUtils.h"
#include "support/EngineFixture.h"
#include "support/ScopedTimeZone.h"

namespace {

using eng::LocalTime;
using namespace std::chrono;

class VeyUtilsTest : public EngineFixture {};

TEST_F(VeyUtilsTest, TimeStampsCountFromEightOClockAndTruncateTowardZero) {
    struct Case {
        int hour, minute;
        double seconds;
        // Stamp 0 is 08:00 on 1 January 1970 by the clock face, so midnight is -8 x 3600 = -28800.
        // Fractions are cut toward zero: 7:59:58.5 lies 1.5 seconds before and gives -1, where
        // rounding down would give -2.
        int64_t stamp;
    } cases[] = {
        {8, 0, 0, 0}, {8, 0, 1.9, 1}, {7, 59, 59.5, 0}, {7, 59, 58.5, -1}, {9, 0, 0, 3600}, {0, 0, 0, -28800},
    };
    for (const auto& c : cases) {
        auto t = LocalTime::Make(1970, 1, 1, c.hour, c.minute, c.seconds);
        EXPECT_EQ(VeyUtils::DateTime2UnixTimestamp(t), c.stamp)
            << c.hour << ":" << c.minute << ":" << c.seconds;
    }
    EXPECT_EQ(VeyUtils::DateTime2UnixTimestamp(LocalTime::Make(2024, 2, 29, 8, 0, 0)), 1709164800);
}

TEST_F(VeyUtilsTest, TimeStampRoundTrips) {
    for (int64_t stamp : {int64_t{0}, int64_t{1}, int64_t{-5}, int64_t{1'700'000'000}}) {
        EXPECT_EQ(VeyUtils::DateTime2UnixTimestamp(VeyUtils::UnixTimestamp2DateTime(stamp)), stamp);
    }
    EXPECT_EQ(VeyUtils::UnixTimestamp2DateTime(0), LocalTime::Make(1970, 1, 1, 8));
}

TEST_F(VeyUtilsTest, NowReadsTheEngineWallClockOnTheLocalClockFace) {
    clock().SetWall(system_clock::time_point(seconds(1'700'000'000)));
    {
        // The sign in this notation is reversed: "CST-8" lies eight hours ahead of UTC.
        ScopedTimeZone tz("CST-8");  // UTC+8: the stamp is the Unix time
        EXPECT_EQ(VeyUtils::DateTime2UnixTimestamp(VeyUtils::Now()), 1'700'000'000);
    }
    {
        ScopedTimeZone tz("UTC0");  // elsewhere it is shifted by the zone's offset from UTC+8
        EXPECT_EQ(VeyUtils::DateTime2UnixTimestamp(VeyUtils::Now()), 1'700'000'000 - 8 * 3600);
    }
    clock().Advance(10.5);
    ScopedTimeZone tz("CST-8");
    // The half second of the advance is cut off, so 10.5 seconds add 10.
    EXPECT_EQ(VeyUtils::DateTime2UnixTimestamp(VeyUtils::Now()), 1'700'000'010);
}

TEST_F(VeyUtilsTest, DayDiffAndFutureDateWorkOnMidnights) {
    ScopedTimeZone tz("UTC0");
    // 2024-03-10 00:30 UTC.
    clock().SetWall(system_clock::time_point(seconds(1710030600)));
    // Only 31 minutes lie between the two times, but a midnight does, so the difference is one
    // day.
    EXPECT_EQ(VeyUtils::DayDiffOfNow(LocalTime::Make(2024, 3, 9, 23, 59)), 1);
    EXPECT_EQ(VeyUtils::DayDiffOfNow(LocalTime::Make(2024, 3, 10, 0, 0)), 0);
    EXPECT_EQ(VeyUtils::DayDiffOfNow(LocalTime::Make(2024, 2, 29, 12)), 10);
    EXPECT_EQ(VeyUtils::DayDiffOfNow(LocalTime::Make(2024, 3, 12, 1)), -2);
    // The time of day is dropped and the leap day counted: 28 February plus two days is 1 March at
    // 00:00.
    EXPECT_EQ(VeyUtils::GetFutureDate(LocalTime::Make(2024, 2, 28, 17, 45, 3), 2),
              LocalTime::Make(2024, 3, 1));
    EXPECT_EQ(VeyUtils::GetFutureDate(LocalTime::Make(2024, 1, 1, 5), -1), LocalTime::Make(2023, 12, 31));
}

TEST_F(VeyUtilsTest, DayNamesStartOnSunday) {
    EXPECT_EQ(VeyUtils::GetDayOfWeek(0), "日");
    EXPECT_EQ(VeyUtils::GetDayOfWeek(3), "三");
    EXPECT_EQ(VeyUtils::GetDayOfWeek(6), "六");
    EXPECT_THROW(VeyUtils::GetDayOfWeek(7), std::out_of_range);
    EXPECT_THROW(VeyUtils::GetDayOfWeek(-1), std::out_of_range);
}

TEST_F(VeyUtilsTest, FewerThanThreeElementsAreLeftAloneWithoutADraw) {
    VeyUtils::SeedRandom(99);
    // The first number after seed 99 is the reference. If the shuffle below drew anything, the
    // next number after it would be a later one of the sequence.
    int expectedNext = VeyUtils::NextIndex(1'000'000);
    for (int size = 0; size <= 2; ++size) {
        VeyUtils::SeedRandom(99);
        std::vector<int> list(static_cast<size_t>(size));
        std::iota(list.begin(), list.end(), 1);
        auto before = list;
        VeyUtils::ShuffleList(list);
        EXPECT_EQ(list, before);
        EXPECT_EQ(VeyUtils::NextIndex(1'000'000), expectedNext) << "no number drawn for " << size;
    }
    std::vector<int>* none = nullptr;
    // A null list is accepted and left alone.
    VeyUtils::ShuffleList(none);
}

TEST_F(VeyUtilsTest, ShuffleSwapsFromTheLastDownWithOneDrawPerElement) {
    // The rule: for n = count..1, j uniform in [0, n), swap n-1 and j; the orders and the draw after the
    // fifth are those of the engine's generator (a 32-bit Mersenne twister) under each seed.
    struct Case {
        uint32_t seed;
        std::string order;
        int afterFive;
    };
    for (const Case& c : {Case{1, "abedc", 128124}, Case{7, "bdcea", 978222}, Case{2024, "abedc", 595115}}) {
        SCOPED_TRACE(c.seed);
        VeyUtils::SeedRandom(c.seed);
        std::vector<char> list = {'a', 'b', 'c', 'd', 'e'};
        VeyUtils::ShuffleList(list);
        EXPECT_EQ(std::string(list.begin(), list.end()), c.order);
        // The step for n = 1 can only pick j = 0, but it still uses a draw. Leaving it out would
        // keep the order and yet shift each later number of the shared generator.
        EXPECT_EQ(eng::Random::Range(0, 1'000'000), c.afterFive) << "exactly five draws";

        VeyUtils::SeedRandom(c.seed);
        std::array<char, 5> array = {'a', 'b', 'c', 'd', 'e'};
        VeyUtils::ShuffleArray(array);
        EXPECT_EQ(std::string(array.begin(), array.end()), c.order) << "arrays follow the same rule";
    }
}

TEST_F(VeyUtilsTest, TheEnginesSeedFixesEveryShuffle) {
    auto run = [](uint32_t seed) {
        eng::Random::InitState(seed);
        std::vector<int> list(10);
        std::iota(list.begin(), list.end(), 0);
        VeyUtils::ShuffleList(list);
        // The extra draw becomes the eleventh element, so comparing two results also compares the
        // state the generator was left in.
        list.push_back(eng::Random::Range(0, 1'000'000));  // shuffles and engine draws share one sequence
        return list;
    };
    std::vector<int> identity(10);
    std::iota(identity.begin(), identity.end(), 0);
    const std::vector<int> first = run(31337);
    EXPECT_EQ(run(31337), first) << "the same seed, the same order and the same next draw";
    // Only the first ten elements are the shuffled list; the eleventh is the extra draw.
    EXPECT_NE(std::vector<int>(first.begin(), first.begin() + 10), identity) << "the list was shuffled";
    EXPECT_TRUE(std::is_permutation(first.begin(), first.begin() + 10, identity.begin()));
    EXPECT_NE(run(31338), first) << "another seed, another order";
}

TEST_F(VeyUtilsTest, FourElementsGiveEveryPermutationEqually) {
    VeyUtils::SeedRandom(424242);
    std::map<std::vector<int>, int> counts;
    // 24000 rounds over the 4! = 24 orders give an expected 1000 each, the number used in the sum
    // below. An order seen 1050 times, for example, adds 50 x 50 / 1000 = 2.5. The fixed seed
    // makes the result repeatable.
    const int rounds = 24000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> list = {0, 1, 2, 3};
        VeyUtils::ShuffleList(list);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 24u);
    double chi2 = 0;
    for (auto& [perm, count] : counts) chi2 += (count - 1000.0) * (count - 1000.0) / 1000.0;
    EXPECT_LT(chi2, 49.7) << "chi-square with 23 degrees of freedom, p = 0.001";
}

TEST_F(VeyUtilsTest, DebugListEndsEveryItemWithACommaAndSpace) {
    VeyUtils::DebugList(std::vector<int>{1, 2});
    VeyUtils::DebugList(std::vector<std::string>{"{0}", "诗"});
    // The braces must come out as they are, not be taken for a format placeholder.
    VeyUtils::DebugList(std::vector<int>{});
    auto lines = log.Lines(eng::LogLevel::Info);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1, 2, ");
    EXPECT_EQ(lines[1], "{0}, 诗, ");
    // An empty list still writes a line, an empty one.
    EXPECT_EQ(lines[2], "");
}

TEST_F(VeyUtilsTest, RuntimeEditorIsOnlyTheDesktopEditors) {
    struct Case {
        eng::RuntimePlatform platform;
        bool editor;
    } cases[] = {{eng::RuntimePlatform::WindowsEditor, true},
                 {eng::RuntimePlatform::OSXEditor, true},
                 {eng::RuntimePlatform::Android, false},
                 {eng::RuntimePlatform::IPhonePlayer, false},
                 {eng::RuntimePlatform::Other, false}};
    for (const auto& c : cases) {
        eng::Platform::SetCurrent(c.platform);
        EXPECT_EQ(VeyUtils::IsRuntimeEditor(), c.editor);
    }
    // The platform is global state and this fixture has no teardown of its own, so the test puts
    // Android back itself.
    eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
}

}  // namespace
