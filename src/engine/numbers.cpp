#include "engine/numbers.h"

#include <cmath>

namespace coinlark {

double round_half_even(double v) noexcept {
  // The default floating-point environment rounds to nearest with ties to
  // even, which is exactly the rule every shown figure follows.
  return std::nearbyint(v);
}

}  // namespace coinlark
