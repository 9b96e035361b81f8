#include "engine/wake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/moment.h"
#include "engine/tick_view.h"
#include "schedule_fixtures.h"

namespace coinlark {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using test::default_schedule;
using test::schedule_of;

constexpr int BAR_WIDTH = 302;
constexpr microseconds BEAT = milliseconds{100};

// Monthly salaries that give exact wages per second: 752,400 won a month is
// 3,600 won an hour, one won a second.
constexpr double FOUR_WON_A_SECOND = 4 * 752'400.0;
constexpr double FIVE_EIGHTHS_WON_A_SECOND = 0.625 * 752'400.0;

// 12 March 2025 is a Wednesday with 7 weekdays before it in its month.
Moment wed(int h, int m, int s = 0, int us = 0) { return make_moment(2025, 3, 12, h, m, s, us); }

std::string text_of(Moment t) {
  using namespace std::chrono;
  const year_month_day ymd{floor<days>(t)};
  const hh_mm_ss<microseconds> hms{t - floor<days>(t)};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d.%06d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()),
                static_cast<int>(hms.subseconds().count()));
  return buf;
}

// Everything the card shows at a moment: every field of the view (a field
// added to it is compared too) but the unrounded percent, which the card
// shows only as the bar's fill as the window draws it.
struct Card {
  TickView v;
  int fill;

  friend bool operator==(const Card&, const Card&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Card& c) {
    return os << c.v.date << ' ' << c.v.clock << " [" << static_cast<int>(c.v.status) << ' '
              << c.v.status_label << "] " << c.v.today_amount << " (" << c.v.mini_amount << ") / "
              << c.v.month_amount << " / " << c.v.month_hours << " / " << c.v.pct_label << " fill "
              << c.fill << " / " << c.v.remain;
  }
};

Card card_at(const Schedule& s, Moment t, int width = BAR_WIDTH, Form form = Form::card) {
  TickView v = make_tick_view(s, t);
  if (form == Form::masked_card) v = hide_amounts(std::move(v));
  if (form == Form::strip) {
    // The strip shows its amount and nothing else of the view.
    TickView strip;
    strip.mini_amount = std::move(v.mini_amount);
    return {std::move(strip), 0};
  }
  // The fill as the window draws it (its own table is in tick_view_test).
  const int fill = bar_fill_width(width, v.pct);
  v.pct = 0.0;
  return {std::move(v), fill};
}

// The answer is right when the card holds up to the microsecond before it
// and differs at it.
void expect_first_change(const Schedule& s, Moment now, int width, Moment change) {
  ASSERT_GT(change, now) << text_of(now);
  const Card at_now = card_at(s, now, width);
  EXPECT_EQ(card_at(s, change - microseconds{1}, width), at_now)
      << "changed before " << text_of(change) << ", asked at " << text_of(now);
  EXPECT_NE(card_at(s, change, width), at_now)
      << "nothing changed at " << text_of(change) << ", asked at " << text_of(now);
}

struct WakeCase {
  const char* name;
  Schedule s;
  int width;
  Moment now;
  Moment expected;
};

std::ostream& operator<<(std::ostream& os, const WakeCase& c) { return os << c.name; }

class WakeTable : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakeTable, NextChange) {
  const WakeCase& c = GetParam();
  const Moment got = next_view_change(c.s, c.now, c.width);
  EXPECT_EQ(text_of(got), text_of(c.expected));
  expect_first_change(c.s, c.now, c.width, c.expected);
}

const Schedule FOUR = default_schedule(FOUR_WON_A_SECOND);

// Each expectation is worked out from the schedule: with 4 won a second a
// won takes 0.25 s, and 7 earlier days of 28,800 s give whole won.
INSTANTIATE_TEST_SUITE_P(
    WorkedByHand, WakeTable,
    ::testing::Values(
        // Before work only the clock and the countdown move. The countdown
        // truncates the span left, so on a whole second it reads 30:00 and
        // one microsecond later 29:59.
        WakeCase{"before_work", FOUR, BAR_WIDTH, wed(8, 30, 0, 500000), wed(8, 30, 1)},
        WakeCase{"before_work_on_the_second", FOUR, BAR_WIDTH, wed(8, 30), wed(8, 30, 0, 1)},
        WakeCase{"work_starts", FOUR, BAR_WIDTH, wed(8, 59, 59, 900000), wed(9, 0)},
        WakeCase{"first_won", FOUR, BAR_WIDTH, wed(9, 0, 0, 100000), wed(9, 0, 0, 250000)},
        // 3600.3 s make 14,401.2 won; 14,402 comes at 3600.5 s.
        WakeCase{"next_won", FOUR, BAR_WIDTH, wed(10, 0, 0, 300000), wed(10, 0, 0, 500000)},
        WakeCase{"won_and_lunch_together", FOUR, BAR_WIDTH, wed(11, 59, 59, 800000), wed(12, 0)},
        WakeCase{"lunch_starts_on_the_second", FOUR, BAR_WIDTH, wed(12, 0), wed(12, 0, 0, 1)},
        WakeCase{"lunch", FOUR, BAR_WIDTH, wed(12, 30, 0, 500000), wed(12, 30, 1)},
        WakeCase{"lunch_last_microsecond", FOUR, BAR_WIDTH, wed(12, 59, 59, 999999), wed(13, 0)},
        WakeCase{"back_from_lunch_on_the_second", FOUR, BAR_WIDTH, wed(13, 0), wed(13, 0, 0, 1)},
        // The last won, 100 % and the full bar all come with the end of work.
        WakeCase{"work_ends", FOUR, BAR_WIDTH, wed(17, 59, 59, 800000), wed(18, 0)},
        // After work the line under the bar is fixed text.
        WakeCase{"done_on_the_second", FOUR, BAR_WIDTH, wed(18, 0), wed(18, 0, 1)},
        WakeCase{"midnight", FOUR, BAR_WIDTH, wed(23, 59, 59, 900000),
                 make_moment(2025, 3, 13, 0, 0)},
        WakeCase{"midnight_on_the_second", FOUR, BAR_WIDTH, make_moment(2025, 3, 13, 0, 0),
                 make_moment(2025, 3, 13, 0, 0, 0, 1)},
        WakeCase{"friday_to_saturday", FOUR, BAR_WIDTH,
                 make_moment(2025, 3, 14, 23, 59, 59, 900000), make_moment(2025, 3, 15, 0, 0)},
        WakeCase{"weekend_on_the_second", FOUR, BAR_WIDTH, make_moment(2025, 3, 15, 10, 0),
                 make_moment(2025, 3, 15, 10, 0, 1)},
        WakeCase{"month_end", FOUR, BAR_WIDTH, make_moment(2025, 3, 31, 23, 59, 59, 500000),
                 make_moment(2025, 4, 1, 0, 0)},
        // No pay: the bar's first pixel of 302 needs 28800 / 302 = 95.3642384 s.
        WakeCase{"bar_first_pixel", default_schedule(0.0), BAR_WIDTH, wed(9, 1, 35, 100000),
                 wed(9, 1, 35, 364239)},
        // On a bar of 300 that pixel needs 96 s, when the clock turns anyway.
        WakeCase{"bar_of_300", default_schedule(0.0), 300, wed(9, 1, 35, 100000), wed(9, 1, 36)},
        WakeCase{"negative_first_won", default_schedule(-FOUR_WON_A_SECOND), BAR_WIDTH,
                 wed(9, 0, 0, 100000), wed(9, 0, 0, 250000)},
        // Lunch before work leaves 09:00 at -1800 s; at 09:00:00.25 the day
        // stands at exactly -7,199 won, which truncation still shows as
        // -7,199: it turns to -7,198 a microsecond later. The 1st of April
        // has no earlier days, so the month shows the same.
        WakeCase{"negative_won_rising_toward_zero",
                 schedule_of("09:00", "18:00", "08:00", "08:30", FOUR_WON_A_SECOND), BAR_WIDTH,
                 make_moment(2025, 4, 1, 9, 0, 0, 100000),
                 make_moment(2025, 4, 1, 9, 0, 0, 250001)},
        // 0.625 won a second over a day of 28,740 s: 7 earlier days make
        // 125,737.5 won, so the month gains a won at 0.8 s, today at 1.6 s.
        WakeCase{"month_before_today",
                 schedule_of("09:00", "17:59", "12:00", "13:00", FIVE_EIGHTHS_WON_A_SECOND),
                 BAR_WIDTH, wed(9, 0, 0, 100000), wed(9, 0, 0, 800000)},
        // A day of no net seconds has no percent, but pay still runs.
        WakeCase{"zero_length_day",
                 schedule_of("09:00", "10:00", "11:00", "12:00", FOUR_WON_A_SECOND), BAR_WIDTH,
                 wed(9, 30, 0, 100000), wed(9, 30, 0, 250000)},
        // 1.33 won a microsecond.
        WakeCase{"trillion_a_month", default_schedule(1e12), BAR_WIDTH, wed(10, 0, 0, 500000),
                 wed(10, 0, 0, 500001)}),
    [](const auto& info) { return std::string(info.param.name); });

// The strip shows only today's amount: what else changes on the card does
// not wake it, the clock's turns included; when its amount holds it sleeps
// up to the next whole minute, where the day's part may change.
TEST(NextViewChange, TheStripWakesForItsAmountOnly) {
  struct Case {
    const char* name;
    Schedule s;
    Moment now;
    Moment expected;
  };
  const Case cases[] = {
      {"next_won", FOUR, wed(10, 0, 0, 300000), wed(10, 0, 0, 500000)},
      // The month gains a won at 0.8 s, today only at 1.6 s, after the
      // clock has turned.
      {"month_and_clock_not_shown",
       schedule_of("09:00", "17:59", "12:00", "13:00", FIVE_EIGHTHS_WON_A_SECOND),
       wed(9, 0, 0, 100000), wed(9, 0, 1, 600000)},
      // The card's countdown moves a microsecond after the second.
      {"countdown_not_shown", FOUR, wed(8, 30), wed(8, 31)},
      {"no_pay", default_schedule(0.0), wed(10, 0, 0, 300000), wed(10, 1)},
      {"work_starts", FOUR, wed(8, 59, 59, 900000), wed(9, 0)},
      // Lunch holds the amount; its end is a whole minute.
      {"lunch", FOUR, wed(12, 59, 30), wed(13, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text_of(next_view_change(c.s, c.now, BAR_WIDTH, Form::strip)), text_of(c.expected));
    EXPECT_EQ(card_at(c.s, c.expected - microseconds{1}, BAR_WIDTH, Form::strip),
              card_at(c.s, c.now, BAR_WIDTH, Form::strip));
  }
}

// The oracle here knows nothing of the search: it walks the microseconds
// from `now` until the card differs. Rows sit a little before changes whose
// exact microsecond hangs on floating-point rounding: ties of the percent,
// bar pixels and won that fall between whole microseconds.
TEST(NextViewChange, AgreesWithAMicrosecondWalk) {
  struct Case {
    const char* name;
    Schedule s;
    int width;
    Moment now;
  };
  // A 7-minute day: each half percent takes 2.1 s, so ties fall inside
  // seconds (0.5 % rounds down to 0, 1.5 % up to 2).
  const Schedule seven_minutes = schedule_of("09:00", "09:07", "12:00", "12:00", 0.0);
  const Case cases[] = {
      {"tie_rounds_to_even_below", seven_minutes, BAR_WIDTH, wed(9, 0, 2, 95000)},
      {"tie_rounds_to_even_above", seven_minutes, BAR_WIDTH, wed(9, 0, 6, 295000)},
      {"bar_pixel_of_a_short_day", seven_minutes, BAR_WIDTH, wed(9, 0, 2, 776000)},
      {"bar_of_one_pixel", seven_minutes, 1, wed(9, 6, 59, 995000)},
      {"wide_bar", seven_minutes, 10'000, wed(9, 3, 0, 973000)},
      {"three_million", default_schedule(3'000'000.0), BAR_WIDTH, wed(14, 0, 0, 910000)},
      {"annual_150_million", default_schedule(150'000'000.0 / 12), BAR_WIDTH,
       wed(15, 17, 3, 960000)},
      {"minus_30_million", default_schedule(-30'000'000.0), BAR_WIDTH, wed(10, 11, 12, 970000)},
      {"month_end_afternoon", default_schedule(3'000'000.0), BAR_WIDTH,
       make_moment(2025, 3, 31, 16, 45, 10, 860000)},
      {"reversed_lunch", schedule_of("09:00", "18:00", "13:00", "12:00", 7'777'777.0), BAR_WIDTH,
       wed(13, 0, 0, 930000)},
      {"ten_quadrillion", default_schedule(1e16), BAR_WIDTH, wed(11, 0, 0, 123456)},
      {"beyond_exact_won", default_schedule(1e22), BAR_WIDTH, wed(11, 0, 0, 123456)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Card at_now = card_at(c.s, c.now, c.width);
    Moment first = c.now + microseconds{1};
    while (card_at(c.s, first, c.width) == at_now) first += microseconds{1};
    EXPECT_EQ(text_of(next_view_change(c.s, c.now, c.width)), text_of(first));
  }
}

// Random moments across every part of the day, many schedules and widths:
// the card holds up to the answer and differs at it, and also holds at
// moments in between.
TEST(NextViewChange, FirstChangeAtRandomMoments) {
  const Schedule schedules[] = {
      default_schedule(0.0),
      default_schedule(3'000'000.0),
      default_schedule(150'000'000.0 / 12),
      default_schedule(-30'000'000.0),
      default_schedule(1e13),
      schedule_of("09:00", "09:07", "12:00", "12:00", 1'234'567.0),
      schedule_of("09:00", "18:00", "08:00", "08:30", 3'000'000.0),
      schedule_of("09:00", "18:00", "13:00", "12:00", 3'000'000.0),
      schedule_of("18:00", "09:00", "12:00", "13:00", 3'000'000.0),
      schedule_of("09:00", "18:00", "09:00", "18:00", 3'000'000.0),
      schedule_of("09:00", "12:00", "06:00", "10:00", 3'000'000.0),  // a negative day
  };
  const int widths[] = {BAR_WIDTH, 300, 7, 0};
  std::mt19937_64 rng(20250312);
  // Any moment of March 2025 and the first days of April.
  const Moment from = make_moment(2025, 3, 1, 0, 0);
  std::uniform_int_distribution<long long> offset(0, 35LL * 86'400'000'000LL);
  for (const Schedule& s : schedules) {
    for (const int width : widths) {
      for (int i = 0; i < 100; ++i) {
        Moment now = from + microseconds{offset(rng)};
        // Some on whole seconds and near day boundaries, where changes
        // gather.
        if (i % 5 == 0) now = std::chrono::floor<std::chrono::seconds>(now);
        const Moment change = next_view_change(s, now, width);
        expect_first_change(s, now, width, change);
        const Card at_now = card_at(s, now, width);
        for (int k = 1; k < 4; ++k) {
          const Moment between = now + (change - now) * k / 4;
          EXPECT_EQ(card_at(s, between, width), at_now)
              << text_of(now) << " to " << text_of(change);
        }
      }
    }
  }
}

// Two refresh schedules side by side over stretches of days: the beat
// recomputes every 100 ms; the woken one ticks at w0 = the start, and after
// a tick at w_i asks c_i = next_view_change(w_i) and ticks next at
// w_{i+1} = w_i + next_tick_delay(w_i), as the window's timer does. What
// must hold, with card(t) what the card shows when computed at t:
//  1. card(t) == card(w_i) for all t in [w_i, c_i), and card(c_i) differs;
//  2. so at every moment t in [w_i, c_i) the woken schedule shows card(t)
//     itself; from c_i to w_{i+1} it is stale, and w_{i+1} - c_i < 100 ms:
//     no change is shown as late as the beat can show it;
//  3. every new second is shown the moment it starts (a tick at each).
// 1 is checked at c_i - 1 us and at c_i. 2 is checked at every beat tick
// and at moments packed around a turn of the day in each stretch.
struct Span {
  const char* name;
  Moment from;
  Moment to;
  Moment turn;  // a change of the day's part inside the span, checked closely
};

struct Salary {
  const char* name;
  Schedule s;
};

std::ostream& operator<<(std::ostream& os, const Span& s) { return os << s.name; }
std::ostream& operator<<(std::ostream& os, const Salary& s) { return os << s.name; }
}  // namespace
// GoogleTest prints parameters through an operator<< it finds beside the type.
std::ostream& operator<<(std::ostream& os, Form f) {
  return os << (f == Form::card ? "card" : f == Form::strip ? "strip" : "masked card");
}
namespace {

struct Tick {
  Moment at;
  Card card;
  Moment change;
};

class Replay : public ::testing::TestWithParam<std::tuple<Span, Salary, Form>> {};

TEST_P(Replay, WokenTicksNeverShowLessThanTheBeat) {
  const Span& span = std::get<0>(GetParam());
  const Schedule& s = std::get<1>(GetParam()).s;
  const Form form = std::get<2>(GetParam());
  const auto shown_at = [&](Moment t) { return card_at(s, t, BAR_WIDTH, form); };

  std::vector<Tick> ticks;
  for (Moment t = span.from; t < span.to;) {
    const Moment change = next_view_change(s, t, BAR_WIDTH, form);
    ticks.push_back({t, shown_at(t), change});
    t += next_tick_delay(s, t, BAR_WIDTH, BEAT, form);
  }
  ticks.push_back({span.to, shown_at(span.to), span.to});  // where the replay stops

  for (std::size_t i = 0; i + 1 < ticks.size(); ++i) {
    const Tick& k = ticks[i];
    ASSERT_GT(k.change, k.at) << text_of(k.at);
    if (k.change - microseconds{1} > k.at) {
      ASSERT_EQ(shown_at(k.change - microseconds{1}), k.card)
          << "tick at " << text_of(k.at) << " woke late at " << text_of(k.change);
    }
    // The strip's amount may hold over a whole minute, where the day's part
    // may change and the tick wakes anyway; never over the clock's turns.
    if (form == Form::strip && k.change == std::chrono::floor<std::chrono::minutes>(k.change))
      continue;
    const bool woke_at_change = ticks[i + 1].at == k.change;
    ASSERT_NE(woke_at_change ? ticks[i + 1].card : shown_at(k.change), k.card)
        << "tick at " << text_of(k.at) << " woke early at " << text_of(k.change);
  }

  const auto expect_shown = [&](Moment t) {
    auto after = std::upper_bound(ticks.begin(), ticks.end(), t,
                                  [](Moment m, const Tick& k) { return m < k.at; });
    ASSERT_NE(after, ticks.begin());
    const Tick& last = *std::prev(after);
    if (last.at == t) return;
    // Shown late only while held back by the floor or waiting for the
    // clock's turn, and then less than the floor late.
    if (t >= last.change) {
      ASSERT_LT(after->at - last.change, BEAT) << text_of(last.at);
      return;
    }
    ASSERT_EQ(last.card, shown_at(t))
        << "at " << text_of(t) << " the woken schedule still shows its tick of "
        << text_of(last.at);
  };
  for (Moment beat = span.from; beat < span.to; beat += BEAT) expect_shown(beat);
  const microseconds around[] = {-BEAT,
                                 -milliseconds{1},
                                 -microseconds{1},
                                 microseconds{0},
                                 microseconds{1},
                                 microseconds{2},
                                 milliseconds{1},
                                 milliseconds{50},
                                 BEAT - microseconds{1},
                                 BEAT,
                                 BEAT + microseconds{1},
                                 milliseconds{1500}};
  for (const microseconds d : around) expect_shown(span.turn + d);
  // Every new second on the card is shown less than the beat late, and most
  // the moment they start.
  if (form == Form::strip) return;
  int seconds = 0;
  int on_time = 0;
  for (Moment second = std::chrono::ceil<std::chrono::seconds>(span.from); second < span.to;
       second += std::chrono::seconds{1}) {
    auto next = std::lower_bound(ticks.begin(), ticks.end(), second,
                                 [](const Tick& k, Moment m) { return k.at < m; });
    ASSERT_NE(next, ticks.end());
    ASSERT_LT(next->at - second, BEAT) << text_of(second);
    ++seconds;
    if (next->at == second) ++on_time;
  }
  EXPECT_GE(on_time * 4, seconds * 3) << on_time << " of " << seconds << " on time";
}

Moment at(int y, unsigned mo, unsigned d, int h, int mi, int sec = 0) {
  return make_moment(y, mo, d, h, mi, sec);
}

const Span SPANS[] = {
    // Wednesday 12 March 2025, the usual times.
    {"work_starts", wed(8, 58), wed(9, 3), wed(9, 0)},
    {"lunch_starts", wed(11, 59), wed(12, 1), wed(12, 0)},
    {"lunch_ends", wed(12, 59), wed(13, 1), wed(13, 0)},
    {"afternoon", wed(14, 0), wed(14, 5), wed(14, 2, 30)},
    {"work_ends", wed(17, 58), wed(18, 1), wed(18, 0)},
    {"midnight", wed(23, 59), at(2025, 3, 13, 0, 1), at(2025, 3, 13, 0, 0)},
    // Monday the 31st into April.
    {"month_end_work_ends", at(2025, 3, 31, 17, 59), at(2025, 3, 31, 18, 1),
     at(2025, 3, 31, 18, 0)},
    {"month_end_midnight", at(2025, 3, 31, 23, 59), at(2025, 4, 1, 0, 1), at(2025, 4, 1, 0, 0)},
    {"first_of_month_work_starts", at(2025, 4, 1, 8, 59), at(2025, 4, 1, 9, 1),
     at(2025, 4, 1, 9, 0)},
    // The weekend of 15 and 16 March.
    {"friday_work_ends", at(2025, 3, 14, 17, 59), at(2025, 3, 14, 18, 1), at(2025, 3, 14, 18, 0)},
    {"friday_to_saturday", at(2025, 3, 14, 23, 59), at(2025, 3, 15, 0, 1), at(2025, 3, 15, 0, 0)},
    {"saturday_noon", at(2025, 3, 15, 11, 59), at(2025, 3, 15, 12, 1), at(2025, 3, 15, 12, 0)},
    {"sunday_to_monday", at(2025, 3, 16, 23, 59), at(2025, 3, 17, 0, 1), at(2025, 3, 17, 0, 0)},
};

const Salary SALARIES[] = {
    {"unpaid", default_schedule(0.0)},
    {"monthly_3_million", default_schedule(3'000'000.0)},
    {"annual_150_million", default_schedule(150'000'000.0 / 12)},
    {"monthly_minus_30_million", default_schedule(-30'000'000.0)},
    {"monthly_10_trillion", default_schedule(1e13)},
};

std::string replay_name(const ::testing::TestParamInfo<Replay::ParamType>& info) {
  const Form form = std::get<2>(info.param);
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
         (form == Form::strip         ? "_strip"
          : form == Form::masked_card ? "_masked"
                                      : "");
}

INSTANTIATE_TEST_SUITE_P(
    Days, Replay,
    ::testing::Combine(::testing::ValuesIn(SPANS), ::testing::ValuesIn(SALARIES),
                       ::testing::Values(Form::card, Form::strip, Form::masked_card)),
    replay_name);

TEST(NextTickDelay, WaitsForTheChangeButNoLessThanTheGap) {
  struct Case {
    const char* name;
    Schedule s;
    Moment now;
    microseconds min_gap;
    microseconds expected;
    Form form = Form::card;
  };
  const Case cases[] = {
      {"change_after_the_gap", FOUR, wed(9, 0, 0, 100000), BEAT, microseconds{150000}},
      {"change_inside_the_gap", default_schedule(1e12), wed(10, 0, 0, 500000), BEAT, BEAT},
      {"countdown_inside_the_gap", FOUR, wed(8, 30), BEAT, BEAT},
      {"smaller_gap", FOUR, wed(9, 0, 0, 100000), milliseconds{10}, microseconds{150000}},
      {"no_gap", FOUR, wed(8, 30), microseconds{0}, microseconds{1}},
      // 3,000,000 a month: today's next won at 14:00:00.9358, 64 ms before
      // the clock turns; it is shown with the turn.
      {"change_just_before_the_turn", default_schedule(3'000'000.0), wed(14, 0, 0, 800000), BEAT,
       microseconds{200000}},
      // Today's won at .4344, the month's 62.4 ms later: one tick for both.
      {"two_amounts_out_of_step", default_schedule(3'000'000.0), wed(14, 0, 0, 300000), BEAT,
       microseconds{196800}},
      {"only_todays_amount_on_the_strip", default_schedule(3'000'000.0), wed(14, 0, 0, 300000),
       BEAT, microseconds{134400}, Form::strip},
      // Hidden amounts: the won at .4344 and the month's at .4968 wake
      // nothing; the clock's turn does (the percentage and the bar's pixel
      // move only every 288 and 95 s).
      {"hidden_amounts_wait_for_the_clock", default_schedule(3'000'000.0), wed(14, 0, 0, 300000),
       BEAT, microseconds{700000}, Form::masked_card},
      // Today's won at .4344 comes inside the floor, which holds the tick
      // to .45. The month's at .4968 waits for the next tick rather than
      // move this one off the floor's beat: a beat that has met the clock's
      // turn once meets every later one.
      {"held_back_by_the_floor", default_schedule(3'000'000.0), wed(14, 0, 0, 350000), BEAT, BEAT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_tick_delay(c.s, c.now, BAR_WIDTH, c.min_gap, c.form), c.expected) << c.name;
  }
  EXPECT_EQ(next_tick_delay(FOUR, wed(9, 0, 0, 100000), BAR_WIDTH), microseconds{150000});
}

// The strip shows no clock, so a won due just before the clock turns is
// shown when it comes, not held for the turn as on the card: at 3,000,000 a
// month today's amount turns at 14:00:00.936, 64 ms before the clock.
TEST(NextTickDelay, TheStripWaitsForNoTurn) {
  const Schedule s = default_schedule(3'000'000.0);
  const Moment now = wed(14, 0, 0, 800000);
  EXPECT_EQ(next_tick_delay(s, now, BAR_WIDTH, BEAT, Form::card), microseconds{200000});
  const microseconds strip = next_tick_delay(s, now, BAR_WIDTH, BEAT, Form::strip);
  EXPECT_GT(strip, BEAT);
  EXPECT_LT(strip, microseconds{140000});
  const Card at_now = card_at(s, now, BAR_WIDTH, Form::strip);
  EXPECT_EQ(card_at(s, now + strip - microseconds{1}, BAR_WIDTH, Form::strip), at_now);
  EXPECT_NE(card_at(s, now + strip, BAR_WIDTH, Form::strip), at_now);
}

// Whole days at an ordinary salary, every 100 ms from midnight to midnight:
// a working day, the month's last day into the next month, and a Saturday.
const Span WHOLE_DAYS[] = {
    {"wednesday", wed(0, 0), at(2025, 3, 13, 0, 0), wed(18, 0)},
    {"month_end", at(2025, 3, 31, 0, 0), at(2025, 4, 1, 0, 0, 30), at(2025, 4, 1, 0, 0)},
    {"saturday", at(2025, 3, 15, 0, 0), at(2025, 3, 16, 0, 0), at(2025, 3, 15, 12, 0)},
};

INSTANTIATE_TEST_SUITE_P(WholeDays, Replay,
                         ::testing::Combine(::testing::ValuesIn(WHOLE_DAYS),
                                            ::testing::Values(Salary{
                                                "monthly_3_million",
                                                default_schedule(3'000'000.0)}),
                                            ::testing::Values(Form::card)),
                         replay_name);

}  // namespace
}  // namespace coinlark
