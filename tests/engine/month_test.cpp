#include "engine/month.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/day_state.h"
#include "engine/moment.h"
#include "engine/texts.h"
#include "schedule_fixtures.h"

namespace coinlark {
namespace {

using test::default_schedule;
using test::schedule_of;

TEST(PastWorkdays, KnownDays) {
  struct Case {
    int y;
    unsigned m, d;
    int count;
  };
  const Case cases[] = {
      {2025, 3, 1, 0},    // Saturday the 1st
      {2025, 3, 2, 0},    // Sunday
      {2025, 3, 3, 0},    // the first Monday itself is not counted
      {2025, 3, 4, 1},    //
      {2025, 3, 8, 5},    // Saturday after a full week
      {2025, 3, 10, 5},   // the weekend adds nothing
      {2025, 3, 12, 7},   //
      {2025, 3, 31, 20},  // Monday the 31st
      {2024, 2, 29, 20},  // leap day: 1-28 February 2024 are four whole weeks
      {2024, 3, 1, 0},    //
      {2025, 2, 28, 19},  // 1 February 2025 was a Saturday
      {2025, 3, 1, 0},    // the day after 28 February 2025
      {2021, 3, 31, 22},  // the most a month can have
  };
  for (const auto& c : cases) {
    EXPECT_EQ(past_workdays_this_month(make_moment(c.y, c.m, c.d, 12, 0)), c.count)
        << c.y << '-' << c.m << '-' << c.d;
  }
}

TEST(PastWorkdays, TimeOfDayDoesNotMatter) {
  EXPECT_EQ(past_workdays_this_month(make_moment(2025, 3, 12, 0, 0)), 7);
  EXPECT_EQ(past_workdays_this_month(make_moment(2025, 3, 12, 23, 59, 59, 999999)), 7);
}

// An independent count: weekday by Sakamoto's method, days by the Gregorian
// leap rule, no std::chrono calendar.
int day_of_week_mon0(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  const int sun0 = (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
  return (sun0 + 6) % 7;
}

int days_in_month(int y, int m) {
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : len[m - 1];
}

TEST(PastWorkdays, EveryDayFrom2000To2040) {
  for (int y = 2000; y <= 2040; ++y) {
    for (int m = 1; m <= 12; ++m) {
      int expected = 0;
      for (int d = 1; d <= days_in_month(y, m); ++d) {
        const Moment now =
            make_moment(y, static_cast<unsigned>(m), static_cast<unsigned>(d), 13, 37);
        ASSERT_EQ(past_workdays_this_month(now), expected) << y << '-' << m << '-' << d;
        ASSERT_EQ(weekday_mon0(now), day_of_week_mon0(y, m, d)) << y << '-' << m << '-' << d;
        if (day_of_week_mon0(y, m, d) < 5) ++expected;
      }
    }
  }
}

TEST(MonthTotals, TwelfthOfMarch2025) {
  const Schedule s = default_schedule(3'000'000.0);
  const Moment now = make_moment(2025, 3, 12, 14, 0);
  const DayState st = compute_state(s, now);
  const double earned = compute_month_earned(s, now, st.earned_seconds * s.PER_SECOND);
  EXPECT_NEAR(earned, 861244.019, 1e-3);
  const double seconds = compute_month_seconds(s, now, st.earned_seconds);
  EXPECT_EQ(seconds, 216000.0);
  EXPECT_EQ(fmt_hm(whole_month_seconds(seconds)), "60시간 0분");
}

TEST(MonthTotals, FirstOfMonthIsToday) {
  const Schedule s = default_schedule(3'000'000.0);
  const Moment now = make_moment(2025, 4, 1, 10, 30, 15, 250000);  // a Tuesday
  EXPECT_EQ(compute_month_earned(s, now, 1234.5678), 1234.5678);
  EXPECT_EQ(compute_month_seconds(s, now, 5415.25), 5415.25);
}

TEST(MonthTotals, WeekendHoldsOnlyPastDays) {
  const Schedule s = default_schedule(3'000'000.0);
  const Moment saturday = make_moment(2025, 3, 15, 10, 0);
  const DayState st = compute_state(s, saturday);
  // Ten full days of eight hours at 3,000,000 / 209 won an hour.
  EXPECT_DOUBLE_EQ(compute_month_earned(s, saturday, st.earned_seconds * s.PER_SECOND),
                   10 * 8 * 3'000'000.0 / 209);
  EXPECT_EQ(compute_month_seconds(s, saturday, st.earned_seconds), 288000.0);
}

TEST(MonthTotals, FollowTheCurrentSchedule) {
  // Other times change every past day at once: 7 days of 32400 s.
  const Moment now = make_moment(2025, 3, 12, 14, 0);
  const Schedule no_lunch = schedule_of("09:00", "18:00", "12:00", "12:00", 6'000'000.0);
  EXPECT_EQ(compute_month_seconds(no_lunch, now, 100.0), 7 * 32400.0 + 100.0);
  EXPECT_NEAR(compute_month_earned(no_lunch, now, 0.0), 7 * 32400 * 6'000'000.0 / 209 / 3600, 1e-6);
  // Six won a second (4,514,400 a month) makes every sum exact.
  const Schedule six_a_second = schedule_of("09:00", "18:00", "12:00", "12:00", 6 * 752'400.0);
  EXPECT_EQ(compute_month_earned(six_a_second, now, 0.5), 7 * 32400 * 6 + 0.5);
  // A negative day makes the month negative.
  const Schedule negative = schedule_of("09:00", "09:00", "12:00", "13:00");
  EXPECT_EQ(compute_month_seconds(negative, now, 0.0), -25200.0);
  EXPECT_EQ(fmt_hm(whole_month_seconds(compute_month_seconds(negative, now, 0.0))), "-7시간 0분");
}

TEST(WholeMonthSeconds, FloorsWithinTheBound) {
  struct Case {
    double seconds;
    MonthSeconds whole;
  };
  const Case cases[] = {
      {0, 0},
      {-0.0, 0},
      {59.9, 59},
      {3599.99, 3599},
      {-0.5, -1},
      {-60.25, -61},
      {5e-324, 0},
      {-5e-324, -1},
      {4147199.75, 4147199},
      {-4147199.75, -4147200},
      // Past the bound, which no schedule reaches, nothing overflows.
      {4147200.5, MONTH_SECONDS_BOUND},
      {1e20, MONTH_SECONDS_BOUND},
      {-1e20, -MONTH_SECONDS_BOUND},
      {std::numeric_limits<double>::infinity(), MONTH_SECONDS_BOUND},
      {-std::numeric_limits<double>::infinity(), -MONTH_SECONDS_BOUND},
      {std::numeric_limits<double>::quiet_NaN(), -MONTH_SECONDS_BOUND},
  };
  for (const auto& c : cases) EXPECT_EQ(whole_month_seconds(c.seconds), c.whole) << c.seconds;
}

TEST(WholeMonthSeconds, BoundHoldsForTheWidestSchedules) {
  // The largest day either way, on the last day of a month with 22 weekdays
  // before it, at the moment today's seconds are largest.
  const Moment now = make_moment(2025, 7, 31, 23, 59, 59, 999999);
  ASSERT_EQ(past_workdays_this_month(now), 22);
  const Schedule widest = schedule_of("00:00", "23:59", "23:59", "00:00");
  const Schedule narrowest = schedule_of("23:59", "00:00", "00:00", "23:59");
  for (const Schedule& s : {widest, narrowest}) {
    const double seconds = compute_month_seconds(s, now, compute_state(s, now).earned_seconds);
    EXPECT_LT(std::fabs(seconds), MONTH_SECONDS_BOUND) << seconds;
  }
}

}  // namespace
}  // namespace coinlark
