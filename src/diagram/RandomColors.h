#pragma once
// Random light and dark colour formulas, "RGB(r,g,b)": light ones fill the
// record shapes, dark ones colour the connectors.

#include <random>
#include <string>

namespace qm::draw {

// Uniform numbers in [0, 1), seeded from the clock once per colour.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    virtual double next() = 0;
};

class ClockRandomSource : public RandomSource {
public:
    void seedFromClock() override;
    double next() override;

private:
    std::mt19937 engine_;
    unsigned calls_ = 0;
};

// Each component 179 to 254, unless 1000 tries all fail (then the last try).
std::string RandomLightColor(RandomSource& random);
// Each component 0 to 177, unless 1000 tries all fail (then the last try).
std::string RandomDarkColor(RandomSource& random);

}  // namespace qm::draw
