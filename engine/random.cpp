/*
 * Draws uniformly from 0 to range - 1, so Draw(10) gives 0 to 9; a range below 1 gives 0 without
 * advancing the generator.
 */
#include "random.h"

#include <chrono>

namespace rowswap {

MersenneRandom MersenneRandom::FromClock() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return MersenneRandom(static_cast<std::uint64_t>(now));
}

int MersenneRandom::Draw(int range) {
    if (range <= 0) {
        return 0;
    }
    std::uniform_int_distribution<int> draw(0, range - 1);
    return draw(engine_);
}

} // namespace rowswap
