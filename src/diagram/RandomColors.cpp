/*
 * Makes light or dark colour formulas. It reseeds a RandomSource and draws three components until
 * all of them pass a threshold test.
 */
#include "diagram/RandomColors.h"

#include <chrono>

namespace qm::draw {

void ClockRandomSource::seedFromClock() {
    // The call count keeps two colours drawn within one clock tick apart.
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Example: two seeds taken in the same tick T become T + 7919 and T + 15838.
    engine_.seed(static_cast<std::mt19937::result_type>(ticks) + ++calls_ * 7919u);
}

double ClockRandomSource::next() { return std::generate_canonical<double, 53>(engine_); }

namespace {

constexpr int kThreshold = 178;
constexpr int kTries = 1000;

template <typename Passes>
std::string randomColour(RandomSource& random, Passes passes) {
    random.seedFromClock();
    int r = 0, g = 0, b = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // next() stays below 1, so each component runs from 0 to 254. Light needs more than 178
        // and dark needs less, so 178 itself never passes.
        r = static_cast<int>(random.next() * 255);
        g = static_cast<int>(random.next() * 255);
        b = static_cast<int>(random.next() * 255);
        if (passes(r) && passes(g) && passes(b)) break;
    }
    return "RGB(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
}

}  // namespace

std::string RandomLightColor(RandomSource& random) {
    return randomColour(random, [](int c) { return c > kThreshold; });
}

std::string RandomDarkColor(RandomSource& random) {
    return randomColour(random, [](int c) { return c < kThreshold; });
}

}  // namespace qm::draw
