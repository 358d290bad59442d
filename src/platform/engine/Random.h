#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The process's one random source. Seeded from the process options (`--seed`), so a run with the
// same seed, inputs and clock repeats exactly.
class Random {
public:
    static float Value();                      // [0, 1)
    static float Range(float min, float max);  // [min, max)
    static int Range(int min, int maxExclusive);
    static uint64_t Seed();
    static void Reseed(uint64_t seed);
};

// The generator behind Random, one per process.
struct RandomState {
    RandomState();
    uint64_t seed;
    std::mt19937_64 generator;
};

}  // namespace engine
