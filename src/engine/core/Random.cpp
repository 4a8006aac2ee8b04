/*
 * Draws uniform numbers from one generator shared by all callers, so a seed repeats its results
 * only when the calls come in the same order.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace eng {

std::mt19937& Random::Engine() {
    static std::mt19937 gen(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}

void Random::InitState(uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so it does not advance the generator.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> dist(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(dist(Engine()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Swapped ends are accepted: Range(5.0f, 2.0f) draws between 2 and 5.
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // 2^24 evenly spaced steps with both ends reachable.
    constexpr uint32_t kSteps = 1u << 24;
    // A float holds each integer up to 2^24 exactly, so draw 0 gives t = 0 and draw 2^24 gives t =
    // 1.
    std::uniform_int_distribution<uint32_t> dist(0, kSteps);
    float t = static_cast<float>(dist(Engine())) / static_cast<float>(kSteps);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace eng
