#pragma once
// Every text and number one refresh of the widget shows, computed from one
// moment: the numbers by the engine, the texts from them by engine/texts.h.
// The window only copies these into its labels.
#include <string>

#include "engine/day_state.h"
#include "engine/moment.h"
#include "engine/schedule.h"

namespace coinlark {

struct TickView {
  std::string clock;  // "09:05:07"
  DayStatus status = DayStatus::off;
  std::string status_label;     // "근무 중"
  std::string today_amount;     // "57,416"
  std::string mini_amount;      // "₩57,416"
  std::string month_amount;     // "861,244"
  std::string month_hours;      // "60시간 0분"
  double pct = 0.0;             // 0..100, clamped
  std::string pct_label;        // "50%"
  std::string remain;           // "퇴근까지 04:00:00"
  std::string date;             // "3월 12일(수)"
  bool amounts_hidden = false;  // the amounts above are AMOUNT_MASK

  bool operator==(const TickView&) const = default;
};

TickView make_tick_view(const Schedule& s, Moment now);

// The view with today's, the strip's and the month's amounts masked
// (AMOUNT_MASK, "₩" before it in the strip); nothing else changes.
TickView hide_amounts(TickView v);

// The gold part of a progress bar `width` pixels wide at `pct` (0..100):
// whole pixels, the fraction dropped. The window draws it and the tick's
// wake-up reckons with it, so both use this one.
int bar_fill_width(int width, double pct) noexcept;

// The numbers the view's figures are written from. Anything that must agree
// with the texts (such as the search for the next moment they change) takes
// them from here rather than repeating the arithmetic.
struct TickFigures {
  double today_money;    // untruncated
  double month_money;    // untruncated; its text truncates the whole sum once
  double month_seconds;  // paid seconds this month
  double pct;            // 0..100, clamped
};

TickFigures tick_figures(const Schedule& s, double earned_seconds, double progress,
                         int past_workdays) noexcept;

}  // namespace coinlark
