/*
 * Checks by table that round_half_even sends exact halves to the even neighbour, 2.5 to 2 and 3.5
 * to 4, and other values to the nearest whole number.
 */
#include "engine/numbers.h"

#include <gtest/gtest.h>

namespace coinlark {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in, out;
  };
  // 4503599627370497 is 2^52 + 1: adding 0.5 and flooring would move it.
  const Case cases[] = {
      {0.5, 0.0},
      {1.5, 2.0},
      {2.5, 2.0},
      {3.5, 4.0},
      {-2.5, -2.0},
      {-3.5, -4.0},
      {14354.5, 14354.0},
      {14355.5, 14356.0},
      {12.5, 12.0},
      {37.5, 38.0},
      {62.5, 62.0},
      {99.5, 100.0},
      {2.4999999, 2.0},
      {2.5000001, 3.0},
      {-2.5000001, -3.0},
      {1e20, 1e20},
      {4503599627370497.0, 4503599627370497.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace coinlark
