/*
 * Checks compute_state, which turns a schedule and a moment into a status, a label, the seconds
 * earned, the progress and a remaining-time text. Tables of cases feed two parameterized fixtures:
 * one keeps the schedule fixed and moves the clock, the other varies the four times as well, even
 * into orders no real day has. Both, and the weekend test, go through expect_state, so a row has
 * to state all five results. Plain tests at the end cover weekends and the exactness of the
 * figures outside working hours.
 */
#include "engine/day_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/moment.h"
#include "schedule_fixtures.h"

namespace coinlark {
namespace {

using test::default_schedule;
using test::schedule_of;

// 10 March 2025 is a Monday.
Moment monday(int h, int m, int s = 0, int us = 0) { return make_moment(2025, 3, 10, h, m, s, us); }

// OddCase nests one of these and the weekend test builds one in place, both by position, so a
// field added in the middle or moved shifts the values in every row.
struct StateCase {
  const char* name;
  Moment now;
  DayStatus status;
  const char* label;
  // Lunch is taken out: at 14:00 on the default day 18000 s have passed since 09:00, and less the
  // 3600 s of lunch that leaves 14400.
  double earned_seconds;
  // A fraction, not a percentage: earned seconds over the net length of the day, so 14400 / 28800
  // = 0.5 at 14:00.
  double progress;
  // While working this counts clock time to the end of the day with lunch included, so 09:00 shows
  // 09:00:00 though only eight hours can be earned. Fractions of a second are dropped (1799.5 s
  // reads 29:59), and hours appear only from one hour up.
  const char* remain;
};

// GoogleTest prints a failing test's parameter through this operator; without it the output would
// be the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const StateCase& c) { return os << c.name; }

// EXPECT rather than ASSERT, so a failing row reports all its wrong fields at once. The doubles
// may differ by four units in the last place, because values such as 10799.999999 have no exact
// binary form and the division by the day's length rounds again.
void expect_state(const DayState& st, const StateCase& c) {
  EXPECT_EQ(st.status, c.status);
  EXPECT_EQ(st.label, c.label);
  EXPECT_DOUBLE_EQ(st.earned_seconds, c.earned_seconds);
  EXPECT_DOUBLE_EQ(st.progress, c.progress);
  EXPECT_EQ(st.remain, c.remain);
}

class DefaultDay : public ::testing::TestWithParam<StateCase> {};

// Each row of the two suites below becomes a test of its own, and supplies both the moment passed
// in and the results expected back.
TEST_P(DefaultDay, MatchesTable) {
  expect_state(compute_state(default_schedule(), GetParam().now), GetParam());
}

// The worked day with the usual times.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, DefaultDay,
                         ::testing::Values(StateCase{"before", monday(8, 30, 0, 500000),
                                                     DayStatus::off, "출근 전", 0, 0,
                                                     "출근까지 29:59"},
                                           StateCase{"start", monday(9, 0), DayStatus::working,
                                                     "근무 중", 0, 0, "퇴근까지 09:00:00"},
                                           StateCase{"lunch", monday(12, 0), DayStatus::paused,
                                                     "점심시간", 10800, 0.375, "복귀까지 01:00:00"},
                                           StateCase{"mid_lunch", monday(12, 30), DayStatus::paused,
                                                     "점심시간", 10800, 0.375, "복귀까지 30:00"},
                                           StateCase{"back", monday(13, 0), DayStatus::working,
                                                     "근무 중", 10800, 0.375, "퇴근까지 05:00:00"},
                                           StateCase{"afternoon", monday(14, 0), DayStatus::working,
                                                     "근무 중", 14400, 0.5, "퇴근까지 04:00:00"},
                                           StateCase{"end", monday(18, 0), DayStatus::off,
                                                     "퇴근 완료", 28800, 1, "오늘 근무 종료"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One microsecond either side of every change of state.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DefaultDay,
    ::testing::Values(StateCase{"start_m1", monday(8, 59, 59, 999999), DayStatus::off, "출근 전", 0,
                                0, "출근까지 00:00"},
                      StateCase{"half_second_to_start", monday(8, 59, 59, 500000), DayStatus::off,
                                "출근 전", 0, 0, "출근까지 00:00"},
                      StateCase{"start_p1", monday(9, 0, 0, 1), DayStatus::working, "근무 중", 1e-6,
                                1e-6 / 28800, "퇴근까지 08:59:59"},
                      StateCase{"lunch_m1", monday(11, 59, 59, 999999), DayStatus::working,
                                "근무 중", 10799.999999, 10799.999999 / 28800, "퇴근까지 06:00:00"},
                      StateCase{"lunch_p1", monday(12, 0, 0, 1), DayStatus::paused, "점심시간",
                                10800, 0.375, "복귀까지 59:59"},
                      StateCase{"lunch_end_m1", monday(12, 59, 59, 999999), DayStatus::paused,
                                "점심시간", 10800, 0.375, "복귀까지 00:00"},
                      StateCase{"lunch_end_p1", monday(13, 0, 0, 1), DayStatus::working, "근무 중",
                                10800.000001, 10800.000001 / 28800, "퇴근까지 04:59:59"},
                      StateCase{"end_m1", monday(17, 59, 59, 999999), DayStatus::working, "근무 중",
                                28799.999999, 28799.999999 / 28800, "퇴근까지 00:00"},
                      StateCase{"end_p1", monday(18, 0, 0, 1), DayStatus::off, "퇴근 완료", 28800,
                                1, "오늘 근무 종료"},
                      StateCase{"midnight", monday(0, 0), DayStatus::off, "출근 전", 0, 0,
                                "출근까지 09:00:00"},
                      StateCase{"last_us", monday(23, 59, 59, 999999), DayStatus::off, "퇴근 완료",
                                28800, 1, "오늘 근무 종료"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OddCase {
  const char* name;
  // Handed to schedule_of in this order: start and end of the day, then start and end of lunch.
  const char *ws, *we, *ls, *le;
  // Its moment is an input as well. Its name stays empty in the table, since the outer name labels
  // the test.
  StateCase expect;
};

std::ostream& operator<<(std::ostream& os, const OddCase& c) { return os << c.name; }

class OddSchedule : public ::testing::TestWithParam<OddCase> {};

TEST_P(OddSchedule, FormulasApplyUnclamped) {
  const OddCase& c = GetParam();
  expect_state(compute_state(schedule_of(c.ws, c.we, c.ls, c.le), c.expect.now), c.expect);
}

// The net day is (end - start) - (lunch end - lunch start), whatever the signs: lunch from 13:00
// to 12:00 gives 32400 + 3600 = 36000 s. Lunch is subtracted from the moment it starts, so with
// that schedule the earned time jumps from 14400 to 18000 at 13:00, while 12:30 still shows a
// plain 12600. Early lunch at 09:00 gives 0 - 1800 = -1800. Being before the start wins over
// lunch, hence 08:15 is not a break, and a finished day reports the net length even when it is
// negative, -32400 - 3600 = -36000.
INSTANTIATE_TEST_SUITE_P(
    Edges, OddSchedule,
    ::testing::Values(
        // Lunch of no length: never a lunch state, just now - start.
        OddCase{"empty_lunch_at_noon",
                "09:00",
                "18:00",
                "12:00",
                "12:00",
                {"", monday(12, 0), DayStatus::working, "근무 중", 10800, 10800.0 / 32400,
                 "퇴근까지 06:00:00"}},
        OddCase{"empty_lunch_after",
                "09:00",
                "18:00",
                "12:00",
                "12:00",
                {"", monday(14, 0), DayStatus::working, "근무 중", 18000, 18000.0 / 32400,
                 "퇴근까지 04:00:00"}},
        // Lunch before work still enters the formulas.
        OddCase{"early_lunch_at_ten",
                "09:00",
                "18:00",
                "08:00",
                "08:30",
                {"", monday(10, 0), DayStatus::working, "근무 중", 1800, 1800.0 / 30600,
                 "퇴근까지 08:00:00"}},
        OddCase{"early_lunch_at_start",
                "09:00",
                "18:00",
                "08:00",
                "08:30",
                {"", monday(9, 0), DayStatus::working, "근무 중", -1800, -1800.0 / 30600,
                 "퇴근까지 09:00:00"}},
        OddCase{"early_lunch_before_work",
                "09:00",
                "18:00",
                "08:00",
                "08:30",
                {"", monday(8, 15), DayStatus::off, "출근 전", 0, 0, "출근까지 45:00"}},
        // Lunch ending before it starts: no lunch state, and a jump at 13:00.
        OddCase{"reversed_lunch_before_jump",
                "09:00",
                "18:00",
                "13:00",
                "12:00",
                {"", monday(12, 59, 59, 999999), DayStatus::working, "근무 중", 14399.999999,
                 14399.999999 / 36000, "퇴근까지 05:00:00"}},
        OddCase{
            "reversed_lunch_jump",
            "09:00",
            "18:00",
            "13:00",
            "12:00",
            {"", monday(13, 0), DayStatus::working, "근무 중", 18000, 0.5, "퇴근까지 05:00:00"}},
        OddCase{"reversed_lunch_noon",
                "09:00",
                "18:00",
                "13:00",
                "12:00",
                {"", monday(12, 30), DayStatus::working, "근무 중", 12600, 12600.0 / 36000,
                 "퇴근까지 05:30:00"}},
        // Day ending before it starts: only "before" and "done".
        OddCase{"reversed_day_noon",
                "18:00",
                "09:00",
                "12:00",
                "13:00",
                {"", monday(12, 30), DayStatus::off, "출근 전", 0, 0, "출근까지 05:30:00"}},
        OddCase{
            "reversed_day_before_18",
            "18:00",
            "09:00",
            "12:00",
            "13:00",
            {"", monday(17, 59, 59, 999999), DayStatus::off, "출근 전", 0, 0, "출근까지 00:00"}},
        OddCase{"reversed_day_at_18",
                "18:00",
                "09:00",
                "12:00",
                "13:00",
                {"", monday(18, 0), DayStatus::off, "퇴근 완료", -36000, 1, "오늘 근무 종료"}},
        // A day of zero net seconds has no progress to show, in either case.
        OddCase{"zero_day_lunch",
                "09:00",
                "18:00",
                "09:00",
                "18:00",
                {"", monday(9, 0), DayStatus::paused, "점심시간", 0, 0, "복귀까지 09:00:00"}},
        OddCase{"zero_day_working",
                "09:00",
                "10:00",
                "11:00",
                "12:00",
                {"", monday(9, 30), DayStatus::working, "근무 중", 1800, 0, "퇴근까지 30:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The weekend must be decided before any time is looked at. The second schedule would be at work
// at 10:00 on a weekday, and the third would end its day with -36000 s, yet both have to give
// zeros here.
TEST(Weekend, IgnoresTheTimes) {
  const Schedule schedules[] = {
      default_schedule(),
      schedule_of("00:00", "23:59", "23:59", "00:00"),
      schedule_of("18:00", "09:00", "12:00", "13:00"),
  };
  // 15 and 16 March 2025 are a Saturday and a Sunday.
  const Moment moments[] = {make_moment(2025, 3, 15, 10, 0), make_moment(2025, 3, 16, 10, 0),
                            make_moment(2025, 3, 15, 0, 0), make_moment(2025, 3, 16, 23, 59, 59)};
  for (const Schedule& s : schedules) {
    for (const Moment m : moments) {
      expect_state(compute_state(s, m), {"", m, DayStatus::off, "휴무일", 0, 0, "주말 휴무"});
    }
  }
  // Friday and Monday around that weekend are ordinary days.
  EXPECT_EQ(compute_state(default_schedule(), make_moment(2025, 3, 14, 10, 0)).status,
            DayStatus::working);
  EXPECT_EQ(compute_state(default_schedule(), make_moment(2025, 3, 17, 10, 0)).status,
            DayStatus::working);
}

// Compared with EXPECT_EQ, not the tolerant form: before and after work the figures must be
// exactly zero or the full day, with nothing of the 123456 microseconds in the moment leaking into
// them.
TEST(ComputeState, OffStatesCarryWholeSeconds) {
  const DayState done = compute_state(default_schedule(), monday(20, 0, 0, 123456));
  EXPECT_EQ(done.earned_seconds, 28800.0);
  EXPECT_EQ(done.progress, 1.0);
  const DayState before = compute_state(default_schedule(), monday(7, 0, 0, 123456));
  EXPECT_EQ(before.earned_seconds, 0.0);
  EXPECT_EQ(before.progress, 0.0);
}

}  // namespace
}  // namespace coinlark
