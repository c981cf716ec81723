/*
 * Draws all numbers from one mutex-guarded 32-bit Mersenne Twister, so threads share a single
 * sequence and a seed fixes the order of draws, not which thread gets which.
 */
#include "platform/Random.h"

#include <mutex>
#include <random>

namespace engine {
namespace {

struct Source {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

Source& source() {
    static Source s;
    return s;
}

}  // namespace

void Random::seed(uint32_t value) {
    std::lock_guard<std::mutex> lock(source().mutex);
    source().engine.seed(value);
}

void Random::reset() {
    std::lock_guard<std::mutex> lock(source().mutex);
    source().engine.seed(std::random_device{}());
}

int Random::next() {
    std::lock_guard<std::mutex> lock(source().mutex);
    // Dropping one bit keeps the result non-negative: 4294967295 becomes 2147483647.
    return static_cast<int>(source().engine() >> 1);
}

int Random::nextInt(int low, int high) {
    // An empty or single-value range consumes no draw, so it leaves a seeded sequence where it
    // was.
    if (high <= low) return low;
    std::lock_guard<std::mutex> lock(source().mutex);
    std::uniform_int_distribution<int> dist(low, high);
    return dist(source().engine);
}

float Random::nextFloat() {
    std::lock_guard<std::mutex> lock(source().mutex);
    // 24 random bits: every value is exact in a float and below 1.
    return static_cast<float>(source().engine() >> 8) / 16777216.0f;
}

}  // namespace engine
