/*
 * Pins the path from settings to pay figures: parse_hhmm turns a text into a TimeOfDay or throws
 * InvalidTime, derive_schedule turns times and salary into wages, and figures_finite tells whether
 * those wages, and the month total built from them, stay finite. The expected figures follow from
 * amount / 209 an hour, / 3600 a second, times the net seconds for a full day. Comparisons are
 * exact where the arithmetic is.
 */
#include "engine/schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "engine/moment.h"
#include "engine/texts.h"
#include "engine/tick_view.h"
#include "schedule_fixtures.h"

namespace coinlark {
namespace {

using test::default_schedule;
using test::schedule_of;

struct ValidTime {
  const char* text;
  int hour, minute;
};

class ParseValid : public ::testing::TestWithParam<ValidTime> {};

TEST_P(ParseValid, GivesHourAndMinute) {
  EXPECT_EQ(parse_hhmm(GetParam().text), (TimeOfDay{GetParam().hour, GetParam().minute}));
}

// Spaces may surround either number and one sign may touch it. A minus passes only on a zero, so
// -0:00 reads 0:00 while -1:00 is among the invalid texts.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseValid,
    ::testing::Values(ValidTime{"0:0", 0, 0}, ValidTime{"9:5", 9, 5}, ValidTime{"23:59", 23, 59},
                      ValidTime{"09:00", 9, 0}, ValidTime{"0009:00005", 9, 5},
                      ValidTime{"-0:00", 0, 0}, ValidTime{"00:-0", 0, 0},
                      ValidTime{"9 : 30", 9, 30}, ValidTime{" 9:30", 9, 30},
                      ValidTime{"+9:00", 9, 0}, ValidTime{"+0:+0", 0, 0},
                      ValidTime{"\t18:00\r\n", 18, 0}, ValidTime{"  12 :  0 ", 12, 0},
                      // Leading zeros beyond any integer width still read as 9.
                      ValidTime{"000000000000000000000000000009:00", 9, 0}));

class ParseInvalid : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseInvalid, Throws) { EXPECT_THROW(parse_hhmm(GetParam()), InvalidTime); }

// Each row must throw InvalidTime, since EXPECT_THROW fails on an unrelated exception type. Twenty
// nines exceed a 64-bit integer, so overflow has to end in the same error. 1e1 and 0x9 would pass
// a parser that read exponents or base prefixes.
INSTANTIATE_TEST_SUITE_P(Texts, ParseInvalid,
                         ::testing::Values("24:00", "23:60", "9", "9:", ":30", "9:00:00", "9.0:00",
                                           "ab:cd", "", "   ", ":", "9 0:00", "9:3 0", "-1:00",
                                           "9:-1", "+:00", "++9:00", "+-9:00", "+ 9:00", "9+:00",
                                           "1e1:00", "0x9:00", "9:0a", "９:00",
                                           "99999999999999999999:00", "9:99999999999999999999"));

TEST(DeriveSchedule, MonthlyExample) {
  const Schedule s = default_schedule(3'000'000.0);
  EXPECT_EQ(s.WORK_START, (TimeOfDay{9, 0}));
  EXPECT_EQ(s.WORK_END, (TimeOfDay{18, 0}));
  EXPECT_EQ(s.LUNCH_START, (TimeOfDay{12, 0}));
  EXPECT_EQ(s.LUNCH_END, (TimeOfDay{13, 0}));
  // 3,000,000 / 209 = 14,354.067; / 3600 gives 3.98724 a second, and 28,800 such seconds make
  // 114,832.54.
  EXPECT_NEAR(s.HOURLY, 14354.0669856, 1e-7);
  EXPECT_EQ(s.WORK_SECONDS, 28800);
  EXPECT_NEAR(s.PER_SECOND, 3.9872408293, 1e-10);
  EXPECT_NEAR(s.DAILY_WAGE_FULL, 114832.5358, 1e-4);
  EXPECT_EQ(hourly_caption(s.HOURLY), "시급 14,354원");
}

TEST(DeriveSchedule, AnnualIsTwelveMonths) {
  PayInputs in;
  in.salary_mode = SalaryMode::annual;
  in.salary_amount = 42'000'000.0;
  const Schedule s = derive_schedule(in);
  EXPECT_NEAR(s.HOURLY, 16746.4114, 1e-4);
  EXPECT_EQ(hourly_caption(s.HOURLY), "시급 16,746원");

  // 36,000,000 a year is exactly 3,000,000 a month: the figures are identical.
  in.salary_amount = 36'000'000.0;
  const Schedule yearly = derive_schedule(in);
  const Schedule monthly = default_schedule(3'000'000.0);
  // 36,000,000 / 12 leaves no rounding error in a double, so these are compared exactly, without a
  // tolerance.
  EXPECT_EQ(yearly.HOURLY, monthly.HOURLY);
  EXPECT_EQ(yearly.PER_SECOND, monthly.PER_SECOND);
  EXPECT_EQ(yearly.DAILY_WAGE_FULL, monthly.DAILY_WAGE_FULL);
}

TEST(DeriveSchedule, ZeroAndNegativeAmounts) {
  const Schedule zero = default_schedule(0.0);
  EXPECT_EQ(zero.HOURLY, 0.0);
  EXPECT_EQ(zero.PER_SECOND, 0.0);
  EXPECT_EQ(zero.DAILY_WAGE_FULL, 0.0);
  EXPECT_EQ(hourly_caption(zero.HOURLY), "시급 0원");

  // A negative amount is carried through, not refused or clamped: -14,354.07 an hour rounds to
  // -14,354 and keeps its sign.
  const Schedule negative = default_schedule(-3'000'000.0);
  EXPECT_LT(negative.PER_SECOND, 0.0);
  EXPECT_LT(negative.DAILY_WAGE_FULL, 0.0);
  EXPECT_EQ(hourly_caption(negative.HOURLY), "시급 -14,354원");
}

TEST(DeriveSchedule, WorkSecondsFollowTheFormulaWhateverTheOrder) {
  struct Case {
    const char *ws, *we, *ls, *le;
    std::int64_t seconds;
  };
  // Seconds are (work end - work start) - (lunch end - lunch start), with no clamping and no wrap
  // past midnight. The reversed day gives -32,400 - 3,600 = -36,000.
  const Case cases[] = {
      {"09:00", "18:00", "12:00", "13:00", 28800},   // the usual day
      {"09:00", "18:00", "12:00", "12:00", 32400},   // no lunch
      {"09:00", "09:00", "12:00", "13:00", -3600},   // no work, lunch still subtracted
      {"09:00", "18:00", "13:00", "12:00", 36000},   // lunch ends before it starts
      {"18:00", "09:00", "12:00", "13:00", -36000},  // day ends before it starts
      {"09:00", "18:00", "08:00", "08:30", 30600},   // lunch before work
      {"09:00", "18:00", "09:00", "18:00", 0},       // lunch swallows the day
      {"0:00", "23:59", "23:59", "0:00", 172680},    // the largest possible
  };
  for (const auto& c : cases) {
    // 752,400 won a month is 3,600 won an hour, one won a second: a full
    // day's wage is its seconds in won, exactly.
    const Schedule s = schedule_of(c.ws, c.we, c.ls, c.le, 752'400.0);
    EXPECT_EQ(s.WORK_SECONDS, c.seconds) << c.ws << '-' << c.we << ' ' << c.ls << '-' << c.le;
    EXPECT_EQ(s.DAILY_WAGE_FULL, static_cast<double>(c.seconds));
  }
}

TEST(HhmmText, TwoDigitsEachAndReadBack) {
  const TimeOfDay times[] = {{0, 0}, {9, 5}, {12, 30}, {23, 59}};
  const char* texts[] = {"00:00", "09:05", "12:30", "23:59"};
  for (std::size_t i = 0; i < std::size(times); ++i) {
    EXPECT_EQ(hhmm_text(times[i]), texts[i]);
    EXPECT_EQ(parse_hhmm(hhmm_text(times[i])), times[i]);
  }
}

// The longest possible working day (172680 s) multiplies the amount the most.
Schedule longest_day(double monthly_amount) {
  // A lunch running backwards from 23:59 to 0:00 adds its 86,340 seconds instead of taking them
  // away, which doubles the day.
  return schedule_of("0:00", "23:59", "23:59", "0:00", monthly_amount);
}

TEST(FiguresFinite, OrdinaryAndExtremeAmounts) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(figures_finite(default_schedule(3'000'000.0)));
  EXPECT_TRUE(figures_finite(default_schedule(0.0)));
  EXPECT_TRUE(figures_finite(default_schedule(-3'000'000.0)));
  // 1e308 passes on the usual day: 23 days of about 3.83e306 come to 8.8e307, below the largest
  // double, about 1.8e308.
  EXPECT_TRUE(figures_finite(default_schedule(1e308)));
  EXPECT_FALSE(figures_finite(default_schedule(inf)));
  EXPECT_FALSE(figures_finite(default_schedule(-inf)));
  EXPECT_FALSE(figures_finite(default_schedule(std::numeric_limits<double>::quiet_NaN())));
}

TEST(FiguresFinite, RefusesAmountsWhoseMonthTotalOverflows) {
  // March 2021 began on a Monday: its 31st has 22 weekdays before it, the
  // most any day can have. 23:58:59 is the busiest moment of this day.
  const Moment late = make_moment(2021, 3, 31, 23, 58, 59);

  // A day here is about 6.9e306, so 22 earlier days plus today reach about 1.58e308 and still fit.
  const Schedule fits = longest_day(3e307);
  EXPECT_TRUE(figures_finite(fits));
  const TickView ok = make_tick_view(fits, late);
  EXPECT_NE(ok.month_amount, "-");
  EXPECT_NE(ok.today_amount, "-");

  // Every wage field is finite, yet the month total is not.
  const Schedule too_big = longest_day(4e307);
  // One day is about 9.2e306 and 22 of them 2.02e308, past the largest double. These assertions
  // rule out an earlier overflow, so the refusal below comes from the month total.
  ASSERT_TRUE(std::isfinite(too_big.HOURLY));
  ASSERT_TRUE(std::isfinite(too_big.PER_SECOND));
  ASSERT_TRUE(std::isfinite(too_big.DAILY_WAGE_FULL));
  EXPECT_FALSE(figures_finite(too_big));
  EXPECT_EQ(make_tick_view(too_big, late).month_amount, "-");
  EXPECT_FALSE(figures_finite(longest_day(-4e307)));
}

}  // namespace
}  // namespace coinlark
