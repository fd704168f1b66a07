#pragma once

#include "controls.h"

#include <cstdint>
#include <random>

namespace rowswap {

// The program's random generator: a Mersenne twister drawn from uniformly. The program seeds it
// once from the clock when it starts; tests give it a seed of their own.
class MersenneRandom : public pascal::RandomSource {
public:
    explicit MersenneRandom(std::uint64_t seed) : engine_(seed) {}
    static MersenneRandom FromClock();

    int Draw(int range) override;

private:
    std::mt19937_64 engine_;
};

} // namespace rowswap
