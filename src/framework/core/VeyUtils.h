#pragma once
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"

/// Small helpers of the framework: time stamps, in-place shuffles, list logging, the editor test, day names.
class VeyUtils {
public:
    /// A calendar date-time on the device's clock face (no time zone).
    using DateTime = eng::LocalDateTime;

    /// One-character day names, Sunday first.
    static const std::array<std::string, 7> DayOfWeek;

    /// The epoch of every time stamp: 1970-01-01 08:00:00 as a calendar date-time.
    static DateTime Epoch();
    /// The device's local date-time now, on the engine's wall clock.
    static DateTime Now();

    /// Whole seconds from the epoch to `time`, truncated toward zero (no time-zone conversion).
    static int64_t DateTime2UnixTimestamp(DateTime time);
    /// The epoch plus `timestamp` seconds.
    static DateTime UnixTimestamp2DateTime(int64_t timestamp);
    /// Whole days from the date of `dt` to today (positive for past dates).
    static int DayDiffOfNow(DateTime dt);
    /// Midnight of the date of `from`, plus `addDays` days.
    static DateTime GetFutureDate(DateTime from, int addDays);
    /// The day name for 0 (Sunday) to 6; throws std::out_of_range otherwise.
    static const std::string& GetDayOfWeek(int dayOfWeek);

    /// Shuffles in place from the last element down; fewer than three elements are left as they are.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        ShuffleArray(std::span<T>(list));
    }
    /// The same for a list that may be absent (nullptr: nothing happens).
    template <class T>
    static void ShuffleList(std::vector<T>* list) {
        if (list) ShuffleList(*list);
    }
    /// Shuffles an array in place with the same rule as ShuffleList.
    template <class T>
    static void ShuffleArray(std::span<T> array) {
        if (array.size() < 3) return;
        for (size_t n = array.size(); n >= 1; --n) {
            size_t j = static_cast<size_t>(NextIndex(static_cast<int>(n)));
            using std::swap;
            swap(array[n - 1], array[j]);
        }
    }
    template <class T, size_t N>
    static void ShuffleArray(std::array<T, N>& array) {
        ShuffleArray(std::span<T>(array));
    }
    template <class T>
    static void ShuffleArray(std::vector<T>& array) {
        ShuffleArray(std::span<T>(array));
    }

    /// One draw of the engine's generator (eng::Random): uniform in [0, n).
    static int NextIndex(int n);
    /// Reseeds the engine's generator (same as eng::Random::InitState).
    static void SeedRandom(uint32_t seed);

    /// Logs one information line of every item followed by ", ".
    template <class T>
    static void DebugList(const std::vector<T>& list) {
        std::string line;
        line.reserve(1024);
        for (const auto& item : list) {
            fmt::format_to(std::back_inserter(line), "{}", item);
            line += ", ";
        }
        eng::Log::Info(line);
    }

    /// Whether the game runs inside the desktop editor (Windows or macOS).
    static bool IsRuntimeEditor();
};
