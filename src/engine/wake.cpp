#include "engine/wake.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/day_state.h"
#include "engine/month.h"
#include "engine/numbers.h"
#include "engine/texts.h"
#include "engine/tick_view.h"

namespace coinlark {
namespace {

using std::chrono::microseconds;

constexpr double NEVER = std::numeric_limits<double>::infinity();

// A figure that cannot be computed is written "-" every time; it has not
// changed just because NaN differs from itself.
bool same(double a, double b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }

// What the card shows that can change before the clock's next second, as
// the whole numbers its texts write (engine/texts.h makes them whole). The
// clock, the date and the texts of the part of the day cannot: every part
// begins on a whole minute.
struct Shown {
  DayPart part;
  long long countdown;
  double today;
  double month;
  MonthSeconds month_minutes;
  double pct_label;
  int fill;

  bool operator==(const Shown& o) const noexcept {
    return part == o.part && countdown == o.countdown && same(today, o.today) &&
           same(month, o.month) && month_minutes == o.month_minutes &&
           same(pct_label, o.pct_label) && fill == o.fill;
  }
};

// Reads the card at moments of one day, in the same arithmetic as the view.
class DayReader {
 public:
  DayReader(const Schedule& s, Moment day, int bar_width, Form form)
      : s_(s), past_workdays_(past_workdays_this_month(day)), bar_width_(bar_width), form_(form) {}

  struct Reading {
    DayPosition position;
    TickFigures figures;
  };

  Reading read(Moment t) const noexcept {
    const DayPosition p = day_position(s_, t);
    return {p, tick_figures(s_, p.earned_seconds, p.progress, past_workdays_)};
  }

  Shown shown(Moment t) const noexcept { return shown(t, read(t)); }

  Shown shown(Moment t, const Reading& r) const noexcept {
    const DayPosition& p = r.position;
    const TickFigures& f = r.figures;
    if (form_ == Form::strip) return {DayPart{}, 0, whole_won(f.today_money), 0.0, 0, 0.0, 0};
    const bool amounts = form_ != Form::masked_card;
    return {p.part,
            p.countdown_to ? countdown_seconds(*p.countdown_to - t) : 0,
            amounts ? whole_won(f.today_money) : 0.0,
            amounts ? whole_won(f.month_money) : 0.0,
            whole_minutes(whole_month_seconds(f.month_seconds)),
            whole_percent(f.pct),
            bar_fill_width(bar_width_, f.pct)};
  }

 private:
  const Schedule& s_;
  int past_workdays_;
  int bar_width_;
  Form form_;
};

enum class Whole { truncated, rounded_half_even };

// Microseconds until a quantity at `value`, moving `per_micro` each
// microsecond, is shown as another whole number, where it is shown clamped
// to [lo, hi] and then made whole. NEVER when it does not move or cannot
// reach the next step. An estimate: the arithmetic of the figure itself
// rounds differently, and the search that follows settles the exact moment.
double micros_to_step(double value, double per_micro, Whole whole, double lo, double hi) noexcept {
  if (per_micro == 0.0 || !std::isfinite(value) || !std::isfinite(per_micro)) return NEVER;
  // Truncation and rounding half to even are both odd functions, so a
  // falling quantity is a rising one seen in a mirror.
  if (per_micro < 0.0) {
    value = -value;
    per_micro = -per_micro;
    lo = -std::exchange(hi, -lo);
  }
  const double c = std::clamp(value, lo, hi);
  double step = 0.0;
  if (whole == Whole::rounded_half_even) {
    step = round_half_even(c) + 0.5;
  } else {
    // Truncation shows q for [q, q + 1) above zero, (q - 1, q] below it and
    // 0 for all of (-1, 1).
    const double q = std::trunc(c);
    step = q >= 0.0 ? q + 1.0 : q;
  }
  if (step > hi) return NEVER;
  // A step reached on a whole microsecond comes out a hair above it as
  // often as not; erring early costs one check, erring late two.
  constexpr double SLACK = 1e-3;
  return std::max(1.0, std::ceil((step - value) / per_micro - SLACK));
}

// The estimate of the next change before the horizon, in microseconds.
double estimated_wait(const Schedule& s, Moment now, const DayPosition& p, const TickFigures& f,
                      int bar_width, Form form, microseconds to_horizon) noexcept {
  double wait = static_cast<double>(to_horizon.count());
  constexpr double PAID_PER_MICRO = 1e-6;
  const double money_per_micro = PAID_PER_MICRO * s.PER_SECOND;
  if (form == Form::strip) {
    if (p.part != DayPart::working) return wait;
    return std::min(
        wait, micros_to_step(f.today_money, money_per_micro, Whole::truncated, -NEVER, NEVER));
  }
  if (p.countdown_to) {
    // The line truncates the span to whole seconds, so it drops one
    // microsecond after the span's fraction of a second runs out.
    wait = std::min(wait, static_cast<double>((*p.countdown_to - now).count() % 1'000'000 + 1));
  }
  if (p.part != DayPart::working) return wait;

  // Paid seconds run with the clock. Whole minutes of them fall on whole
  // seconds, where the clock turns anyway, so the month's hours need no
  // estimate of their own.
  if (form != Form::masked_card) {
    wait = std::min(
        wait, micros_to_step(f.today_money, money_per_micro, Whole::truncated, -NEVER, NEVER));
    wait = std::min(
        wait, micros_to_step(f.month_money, money_per_micro, Whole::truncated, -NEVER, NEVER));
  }
  if (s.WORK_SECONDS != 0) {
    const double pct = p.progress * 100.0;  // before the clamp, so it moves
    const double pct_per_micro = PAID_PER_MICRO * 100.0 / static_cast<double>(s.WORK_SECONDS);
    wait = std::min(wait, micros_to_step(pct, pct_per_micro, Whole::rounded_half_even, 0.0, 100.0));
    const double width = bar_width;
    wait = std::min(
        wait, micros_to_step(width * pct / 100.0, width * pct_per_micro / 100.0, Whole::truncated,
                             std::min(0.0, width), std::max(0.0, width)));
  }
  return wait;
}

}  // namespace

Moment next_view_change(const Schedule& s, Moment now, int bar_width, Form form) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  // The day's part, the date and the month's earlier weekdays change only
  // on whole minutes (every part begins on one); up to the next, every
  // figure moves one way only, so "shows differently from now" once true
  // stays true. That lets a search on the microsecond grid find the first
  // change exactly. The card's clock turns at every whole second, which
  // bounds its search there; the strip shows no clock, so its amount alone
  // is followed up to the minute.
  const Moment horizon = shows_clock(form) ? std::chrono::floor<seconds>(now) + seconds{1}
                                           : std::chrono::floor<minutes>(now) + minutes{1};
  const DayReader reader(s, now, bar_width, form);
  const DayReader::Reading reading = reader.read(now);
  const double wait =
      estimated_wait(s, now, reading.position, reading.figures, bar_width, form, horizon - now);
  const Moment estimate = wait < static_cast<double>((horizon - now).count())
                              ? now + microseconds{static_cast<long long>(wait)}
                              : horizon;

  const Shown at_now = reader.shown(now, reading);
  const auto changed = [&](Moment t) { return t >= horizon || !(reader.shown(t) == at_now); };
  // Shown as at `now` at `same`, differently at `differs`.
  Moment same = now;
  Moment differs = horizon;
  if (changed(estimate)) {
    differs = estimate;
    // Gallop back, doubling the step: a rounding miss is a microsecond or two.
    for (microseconds step{1};; step *= 2) {
      const Moment t = differs - step;
      if (t <= same) break;
      if (!changed(t)) {
        same = t;
        break;
      }
      differs = t;
    }
  } else {
    same = estimate;
    for (microseconds step{1};; step *= 2) {
      const Moment t = same + step;
      if (t >= differs) break;
      if (changed(t)) {
        differs = t;
        break;
      }
      same = t;
    }
  }
  while (differs - same > microseconds{1}) {
    const Moment mid = same + (differs - same) / 2;
    (changed(mid) ? differs : same) = mid;
  }
  return differs;
}

std::chrono::microseconds next_tick_delay(const Schedule& s, Moment now, int bar_width,
                                          std::chrono::microseconds min_gap, Form form) {
  const Moment first = next_view_change(s, now, bar_width, form);
  Moment wake = std::max(first, now + min_gap);
  // A tick in the last `min_gap` before the clock turns would hold the turn
  // back. Where the change can wait for the turn and still be shown less
  // than `min_gap` after it happened, it does, and the new second is shown
  // the moment it starts. The strip shows no clock: no turn holds its tick.
  const Moment turn = shows_clock(form)
                          ? std::chrono::floor<std::chrono::seconds>(now) + std::chrono::seconds{1}
                          : Moment::max();
  if (wake < turn && turn - first < min_gap) return turn - now;
  // The changes that follow the first by less than `min_gap` are shown with
  // the last of them, as long as that tick stays out of the stretch before
  // the turn. Not where the floor holds the tick back: figures that change
  // faster than the floor are then shown on its even beat, which, once a
  // tick has fallen on a turn, falls on every later one.
  while (first >= now + min_gap) {
    const Moment next = next_view_change(s, wake, bar_width, form);
    if (next - first >= min_gap || turn - next < min_gap) break;
    wake = next;
  }
  return wake - now;
}

}  // namespace coinlark
