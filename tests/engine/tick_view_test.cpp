#include "engine/tick_view.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/moment.h"
#include "engine/texts.h"
#include "schedule_fixtures.h"

namespace coinlark {
namespace {

using test::default_schedule;
using test::schedule_of;

// Everything one refresh shows, at moments of March 2025 with the usual times.
struct ViewCase {
  const char* name;
  double monthly_amount;
  Moment now;
  const char* clock;
  DayStatus status;
  const char* status_label;
  const char* today_amount;
  const char* mini_amount;
  const char* month_amount;
  const char* month_hours;
  double pct;
  const char* pct_label;
  const char* remain;
  const char* date;
};

std::ostream& operator<<(std::ostream& os, const ViewCase& c) { return os << c.name; }

class FullView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FullView, EveryTextAndNumber) {
  const ViewCase& c = GetParam();
  const TickView v = make_tick_view(default_schedule(c.monthly_amount), c.now);
  EXPECT_EQ(v.clock, c.clock);
  EXPECT_EQ(v.status, c.status);
  EXPECT_EQ(v.status_label, c.status_label);
  EXPECT_EQ(v.today_amount, c.today_amount);
  EXPECT_EQ(v.mini_amount, c.mini_amount);
  EXPECT_EQ(v.month_amount, c.month_amount);
  EXPECT_EQ(v.month_hours, c.month_hours);
  EXPECT_EQ(v.pct, c.pct);
  EXPECT_EQ(v.pct_label, c.pct_label);
  EXPECT_EQ(v.remain, c.remain);
  EXPECT_EQ(v.date, c.date);
}

INSTANTIATE_TEST_SUITE_P(
    March2025, FullView,
    ::testing::Values(
        // 7 full days plus today's untruncated 57416.27 truncate once to
        // 861,244; truncating the parts first would give 861,243.
        ViewCase{"wednesday_at_two", 3'000'000.0, make_moment(2025, 3, 12, 14, 0), "14:00:00",
                 DayStatus::working, "근무 중", "57,416", "₩57,416", "861,244", "60시간 0분", 50.0,
                 "50%", "퇴근까지 04:00:00", "3월 12일(수)"},
        // 10 full days of 114832.53...
        ViewCase{"saturday", 3'000'000.0, make_moment(2025, 3, 15, 10, 0), "10:00:00",
                 DayStatus::off, "휴무일", "0", "₩0", "1,148,325", "80시간 0분", 0.0, "0%",
                 "주말 휴무", "3월 15일(토)"},
        // A negative salary truncates toward zero.
        ViewCase{"negative_salary", -3'000'000.0, make_moment(2025, 3, 12, 14, 0), "14:00:00",
                 DayStatus::working, "근무 중", "-57,416", "₩-57,416", "-861,244", "60시간 0분",
                 50.0, "50%", "퇴근까지 04:00:00", "3월 12일(수)"},
        ViewCase{"lunch", 3'000'000.0, make_moment(2025, 3, 12, 12, 30), "12:30:00",
                 DayStatus::paused, "점심시간", "43,062", "₩43,062", "846,889", "59시간 0분", 37.5,
                 "38%", "복귀까지 30:00", "3월 12일(수)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TickView, PercentRoundsHalvesToEven) {
  struct Case {
    int h, m, s, us;
    const char* pct_label;
    DayStatus status;
    const char* remain;
  };
  // Wednesday 12 March 2025, usual times.
  const Case cases[] = {
      {8, 0, 0, 0, "0%", DayStatus::off, "출근까지 01:00:00"},
      {10, 0, 0, 0, "12%", DayStatus::working, "퇴근까지 08:00:00"},  // 0.125
      {12, 0, 0, 0, "38%", DayStatus::paused, "복귀까지 01:00:00"},   // 0.375
      {15, 0, 0, 0, "62%", DayStatus::working, "퇴근까지 03:00:00"},  // 0.625
      {17, 57, 35, 999999, "99%", DayStatus::working, "퇴근까지 02:24"},
      {17, 57, 36, 0, "100%", DayStatus::working, "퇴근까지 02:24"},  // 0.995 reads 100
      {17, 57, 36, 1, "100%", DayStatus::working, "퇴근까지 02:23"},
      {18, 0, 0, 0, "100%", DayStatus::off, "오늘 근무 종료"},
  };
  for (const auto& c : cases) {
    const TickView v =
        make_tick_view(default_schedule(), make_moment(2025, 3, 12, c.h, c.m, c.s, c.us));
    EXPECT_EQ(v.pct_label, c.pct_label) << v.clock;
    EXPECT_EQ(v.status, c.status) << v.clock;
    EXPECT_EQ(v.remain, c.remain) << v.clock;
  }
}

TEST(TickView, PercentIsClamped) {
  struct Case {
    const char *ws, *we, *ls, *le;
    int h, m;
    double pct;
  };
  const Case cases[] = {
      {"09:00", "18:00", "08:00", "08:30", 9, 0, 0.0},      // progress below zero
      {"09:00", "18:00", "19:00", "20:00", 17, 30, 100.0},  // progress past one
      {"09:00", "18:00", "09:00", "18:00", 10, 0, 0.0},     // a day of zero seconds
      {"09:00", "10:00", "11:00", "12:00", 9, 30, 0.0},     // same, working
  };
  for (const auto& c : cases) {
    const TickView v =
        make_tick_view(schedule_of(c.ws, c.we, c.ls, c.le), make_moment(2025, 3, 12, c.h, c.m));
    EXPECT_EQ(v.pct, c.pct) << c.ls << '-' << c.le << " at " << v.clock;
  }
}

TEST(BarFillWidth, WholePixelsTheShareCovers) {
  struct Case {
    int width;
    double pct;
    int fill;
  };
  const Case cases[] = {
      {302, 0.0, 0},  {302, 50.0, 151}, {302, 100.0, 302}, {302, 99.9, 301},
      {302, 0.33, 0}, {302, 0.34, 1},   {300, 33.34, 100}, {300, 33.33, 99},
      {1, 99.99, 0},  {0, 50.0, 0},     {604, 37.5, 226},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bar_fill_width(c.width, c.pct), c.fill) << c.width << " at " << c.pct;
}

// Hidden amounts: the three amounts are one mask whatever the salary and
// the moment, and everything else is the view as it was.
TEST(TickView, HiddenAmountsAreOneMask) {
  const Moment moments[] = {make_moment(2025, 3, 12, 14, 0), make_moment(2025, 3, 31, 17, 59, 59),
                            make_moment(2025, 3, 15, 10, 0)};
  for (const double salary : {0.0, 3'000'000.0, -3'000'000.0, 1e15}) {
    for (const Moment& now : moments) {
      const TickView shown = make_tick_view(default_schedule(salary), now);
      const TickView hidden = hide_amounts(shown);
      EXPECT_TRUE(hidden.amounts_hidden);
      EXPECT_EQ(hidden.today_amount, "••••••");
      EXPECT_EQ(hidden.month_amount, "••••••");
      EXPECT_EQ(hidden.mini_amount, "₩••••••");
      TickView rest = hidden;
      rest.today_amount = shown.today_amount;
      rest.mini_amount = shown.mini_amount;
      rest.month_amount = shown.month_amount;
      rest.amounts_hidden = false;
      EXPECT_EQ(rest, shown);
    }
  }
}

// The tray's tip at the longest a day's amount can be written (the largest
// salary accepted, negative, worked all day) and the longest status: whole
// within the 127 UTF-16 units Windows keeps of a tip.
TEST(TickView, LongestTrayTipFitsWindows) {
  const Schedule s = schedule_of("00:00", "23:59", "12:00", "12:00", -MAX_SALARY_AMOUNT);
  const Moment now = make_moment(2025, 3, 31, 23, 58, 59, 999999);
  const TickView v = make_tick_view(s, now);
  const std::string tip = tray_tip(v.today_amount, "퇴근 완료", now);
  std::size_t units = 0;  // every character here is in the BMP: one unit each
  for (const unsigned char c : tip) units += (c & 0xC0) != 0x80 ? 1 : 0;
  EXPECT_GE(v.today_amount.size(), std::size_t{20}) << v.today_amount;
  EXPECT_LE(units, std::size_t{127}) << tip;
}

}  // namespace
}  // namespace coinlark
