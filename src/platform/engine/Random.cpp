/*
 * Draws its numbers from one generator held in the current process's state, so each draw moves the
 * same sequence on and call order decides which caller gets which value.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Process.h"

namespace engine {

namespace {

RandomState& State() {
    return Process::Current().State<RandomState>();
}

}  // namespace

// The seed member is declared before the generator, so it is already set when the generator reads
// it.
RandomState::RandomState() : seed(Process::Current().Options().seed), generator(seed) {}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(State().generator);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // This distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(State().generator);
}

uint64_t Random::Seed() {
    return State().seed;
}

void Random::Reseed(uint64_t seed) {
    RandomState& state = State();
    state.seed = seed;
    state.generator.seed(seed);
}

}  // namespace engine
