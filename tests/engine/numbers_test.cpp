#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace coinlark {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

const std::string kMaxDigits =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863"
    "27668781715404589535143824642343213268894641827684675467035375169860499105765512820762454900"
    "90389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177"
    "180919299881250404026184124858368";

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in, out;
  };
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

struct TextCase {
  double in;
  const char* plain;
  const char* grouped;
};

class WholeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WholeText, PlainAndGrouped) {
  EXPECT_EQ(plain_whole(GetParam().in), GetParam().plain);
  EXPECT_EQ(grouped(GetParam().in), GetParam().grouped);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, WholeText,
    ::testing::Values(
        TextCase{0.0, "0", "0"}, TextCase{-0.0, "0", "0"}, TextCase{7.0, "7", "7"},
        TextCase{-7.0, "-7", "-7"}, TextCase{999.0, "999", "999"}, TextCase{-999.0, "-999", "-999"},
        TextCase{1000.0, "1000", "1,000"}, TextCase{-1000.0, "-1000", "-1,000"},
        TextCase{57416.0, "57416", "57,416"}, TextCase{100000.0, "100000", "100,000"},
        TextCase{1234567.0, "1234567", "1,234,567"}, TextCase{-1234567.0, "-1234567", "-1,234,567"},
        // Past the 64-bit integers: the digits stay exact.
        TextCase{1e20, "100000000000000000000", "100,000,000,000,000,000,000"},
        TextCase{-1e20, "-100000000000000000000", "-100,000,000,000,000,000,000"},
        TextCase{18446744073709551616.0, "18446744073709551616", "18,446,744,073,709,551,616"},
        TextCase{-9223372036854775808.0, "-9223372036854775808", "-9,223,372,036,854,775,808"},
        // A stray fraction is dropped toward zero, and a sign
        // never survives on a zero.
        TextCase{1.9, "1", "1"}, TextCase{-1.9, "-1", "-1"}, TextCase{-0.4, "0", "0"},
        TextCase{5e-324, "0", "0"}, TextCase{kInf, "-", "-"}, TextCase{-kInf, "-", "-"},
        TextCase{kNaN, "-", "-"}));

TEST(LargestDouble, IsWrittenDigitForDigit) {
  EXPECT_EQ(plain_whole(kMax), kMaxDigits);
  EXPECT_EQ(plain_whole(-kMax), "-" + kMaxDigits);

  const std::string g = grouped(-kMax);
  ASSERT_EQ(g.size(), 1 + kMaxDigits.size() + (kMaxDigits.size() - 1) / 3);
  EXPECT_EQ(g.substr(0, 13), "-179,769,313,");
  EXPECT_EQ(g.substr(g.size() - 12), ",124,858,368");
  std::string digits_only;
  for (const char c : g.substr(1)) {
    if (c != ',') digits_only.push_back(c);
  }
  EXPECT_EQ(digits_only, kMaxDigits);
}

}  // namespace
}  // namespace coinlark
