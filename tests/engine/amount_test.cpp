// The salary typed into the settings window.
#include "engine/amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// One input and the number parse_amount must give for it; an empty value means the text has to be
// refused.
struct Case {
  const char* text;
  std::optional<double> value;
};

const Case CASES[] = {
    {"3000000", 3000000.0},
    {" \t2.5e6 \n", 2500000.0},
    {"-5", -5.0},
    {"+7", 7.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"1E3", 1000.0},
    {"1e-3", 0.001},
    {"0009", 9.0},
    {"1e-400", 0.0},  // underflows to zero: tiny, but a number
    {"", std::nullopt},
    {"   ", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"3,000,000", std::nullopt},
    {"3 000", std::nullopt},
    {"3000000원", std::nullopt},
    {"1_000", std::nullopt},
    {"0x10", std::nullopt},
    {"--5", std::nullopt},
    {"inf", std::nullopt},
    {"-Infinity", std::nullopt},
    {"nan", std::nullopt},
    {"1e999", std::nullopt},
    {"-1e309", std::nullopt},
    {"123456789012345678901234567890e300", std::nullopt},
    {"0.000000000000000000001e-330", 0.0},
    {"0.000000000000000000001e-300", 1e-321},  // subnormal, still exact
};

TEST(ParseAmount, AcceptsNumbersAndRefusesEverythingElse) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::string("input: '") + c.text + "'");
    const std::optional<double> got = coinlark::parse_amount(c.text);
    // Stops the test at the first row where acceptance differs, so the dereference below never
    // touches an empty optional; the trace above names that row.
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (c.value) {
      // Exact equality, so 1e-3 must give the very double the compiler makes of 0.001.
      EXPECT_EQ(*got, *c.value);
    }
  }
}

TEST(ParseAmount, LargestFiniteValuesStillParse) {
  EXPECT_EQ(coinlark::parse_amount("1.7976931348623157e308"), 1.7976931348623157e308);
  // Minus zero equals zero under ==, so only the sign bit shows that a negative amount too small
  // to hold keeps its sign.
  EXPECT_TRUE(std::signbit(*coinlark::parse_amount("-1e-400")));
}

}  // namespace
