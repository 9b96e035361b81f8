#include "engine/tick_view.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/moment.h"
#include "schedule_fixtures.h"

namespace coinlark {
namespace {

using test::default_schedule;
using test::schedule_of;

TEST(TickView, TwelfthOfMarch2025AtTwo) {
  const TickView v = make_tick_view(default_schedule(3'000'000.0), make_moment(2025, 3, 12, 14, 0));
  EXPECT_EQ(v.clock, "14:00:00");
  EXPECT_EQ(v.status, "working");
  EXPECT_EQ(v.status_label, "근무 중");
  EXPECT_EQ(v.today_amount, "57,416");
  EXPECT_EQ(v.mini_amount, "₩57,416");
  // 7 full days plus today's untruncated 57416.27 truncate once to 861,244;
  // truncating the parts first would give 861,243.
  EXPECT_EQ(v.month_amount, "861,244");
  EXPECT_EQ(v.month_hours, "60시간 0분");
  EXPECT_EQ(v.pct, 50.0);
  EXPECT_EQ(v.pct_label, "50%");
  EXPECT_EQ(v.remain, "퇴근까지 04:00:00");
  EXPECT_EQ(v.date, "3월 12일(수)");
}

TEST(TickView, Saturday) {
  const TickView v = make_tick_view(default_schedule(3'000'000.0), make_moment(2025, 3, 15, 10, 0));
  EXPECT_EQ(v.clock, "10:00:00");
  EXPECT_EQ(v.status, "off");
  EXPECT_EQ(v.status_label, "휴무일");
  EXPECT_EQ(v.today_amount, "0");
  EXPECT_EQ(v.mini_amount, "₩0");
  EXPECT_EQ(v.month_amount, "1,148,325");  // 10 full days of 114832.53...
  EXPECT_EQ(v.month_hours, "80시간 0분");
  EXPECT_EQ(v.pct, 0.0);
  EXPECT_EQ(v.pct_label, "0%");
  EXPECT_EQ(v.remain, "주말 휴무");
  EXPECT_EQ(v.date, "3월 15일(토)");
}

TEST(TickView, NegativeSalaryTruncatesTowardZero) {
  const TickView v =
      make_tick_view(default_schedule(-3'000'000.0), make_moment(2025, 3, 12, 14, 0));
  EXPECT_EQ(v.today_amount, "-57,416");
  EXPECT_EQ(v.mini_amount, "₩-57,416");
  EXPECT_EQ(v.month_amount, "-861,244");
}

TEST(TickView, PercentRoundsHalvesToEven) {
  struct Case {
    int h, m, s, us;
    const char* pct_label;
    const char* status;
    const char* remain;
  };
  // Wednesday 12 March 2025, usual times.
  const Case cases[] = {
      {8, 0, 0, 0, "0%", "off", "출근까지 01:00:00"},
      {10, 0, 0, 0, "12%", "working", "퇴근까지 08:00:00"},  // 0.125
      {12, 0, 0, 0, "38%", "paused", "복귀까지 01:00:00"},   // 0.375
      {15, 0, 0, 0, "62%", "working", "퇴근까지 03:00:00"},  // 0.625
      {17, 57, 35, 999999, "99%", "working", "퇴근까지 02:24"},
      {17, 57, 36, 0, "100%", "working", "퇴근까지 02:24"},  // 0.995 reads 100
      {17, 57, 36, 1, "100%", "working", "퇴근까지 02:23"},
      {18, 0, 0, 0, "100%", "off", "오늘 근무 종료"},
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

TEST(TickView, ClockAndDateTexts) {
  struct Case {
    int y;
    unsigned mo, d;
    int h, mi, s, us;
    const char* clock;
    const char* date;
  };
  const Case cases[] = {
      {2025, 3, 10, 9, 5, 7, 999999, "09:05:07", "3월 10일(월)"},
      {2025, 3, 11, 0, 0, 0, 0, "00:00:00", "3월 11일(화)"},
      {2025, 3, 13, 23, 59, 59, 999999, "23:59:59", "3월 13일(목)"},
      {2025, 3, 14, 12, 30, 0, 0, "12:30:00", "3월 14일(금)"},
      {2025, 3, 16, 7, 8, 9, 0, "07:08:09", "3월 16일(일)"},
      {2025, 12, 1, 18, 0, 0, 0, "18:00:00", "12월 1일(월)"},
      {2024, 2, 29, 1, 2, 3, 0, "01:02:03", "2월 29일(목)"},
      {1999, 12, 31, 23, 0, 0, 0, "23:00:00", "12월 31일(금)"},
  };
  for (const auto& c : cases) {
    const TickView v =
        make_tick_view(default_schedule(), make_moment(c.y, c.mo, c.d, c.h, c.mi, c.s, c.us));
    EXPECT_EQ(v.clock, c.clock);
    EXPECT_EQ(v.date, c.date);
  }
}

}  // namespace
}  // namespace coinlark
