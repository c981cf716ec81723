#pragma once

#include <cstdint>

namespace engine {

// The process's random source. Unseeded it starts from an unpredictable
// seed; seed() makes every following draw reproducible, which is what
// tests and replays use. Safe to call from any thread.
class Random {
public:
    static void seed(uint32_t value);
    // Back to an unpredictable seed.
    static void reset();

    // A number in [0, 2147483647], the range the game takes "mod n" of.
    static int next();
    // A number in [low, high] (inclusive, uniform); low when high < low.
    static int nextInt(int low, int high);
    // A number in [0, 1).
    static float nextFloat();
};

}  // namespace engine
