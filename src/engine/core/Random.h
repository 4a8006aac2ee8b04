#pragma once
#include <cstdint>
#include <random>

namespace eng {

/// The engine's uniform random ranges, from one seedable generator (main thread only).
class Random {
public:
    /// Reseeds the generator; the same seed gives the same draws.
    static void InitState(uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive]; both ends can come out.
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float Value();

private:
    static std::mt19937& Engine();
};

}  // namespace eng
