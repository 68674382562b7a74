#pragma once
// The error every failing drawing-engine operation raises; callers skip the
// step or end as their run requires.

#include <stdexcept>
#include <string>

namespace qm::draw {

class DrawError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qm::draw
