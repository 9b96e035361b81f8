#pragma once
// The rounding rule every shown figure follows. Their written forms are in
// engine/texts.h.

namespace coinlark {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
double round_half_even(double v) noexcept;

}  // namespace coinlark
