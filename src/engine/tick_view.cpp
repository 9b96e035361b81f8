/*
 * Builds one refresh of the card from a schedule and a moment. make_tick_view takes the day's
 * state, passes its paid seconds and progress through tick_figures, and has the text functions
 * write the results. hide_amounts can then mask a finished view.
 */
#include "engine/tick_view.h"

#include <algorithm>
#include <cmath>

#include "engine/month.h"
#include "engine/texts.h"

namespace coinlark {

TickFigures tick_figures(const Schedule& s, double earned_seconds, double progress,
                         int past_workdays) noexcept {
  const double today_money = earned_seconds * s.PER_SECOND;
  // The month sum takes today's untruncated money and is truncated once.
  return {today_money, month_earned(s, past_workdays, today_money),
          month_seconds(s, past_workdays, earned_seconds),
          std::clamp(progress * 100.0, 0.0, 100.0)};
}

TickView make_tick_view(const Schedule& s, Moment now) {
  const DayState st = compute_state(s, now);
  const TickFigures f =
      tick_figures(s, st.earned_seconds, st.progress, past_workdays_this_month(now));

  TickView v;
  v.clock = clock_text(now);
  v.status = st.status;
  v.status_label = st.label;
  v.today_amount = amount_text(f.today_money);
  // Built from the finished today_amount, so that must be set first; the strip and the card then
  // cannot disagree.
  v.mini_amount = mini_amount_text(v.today_amount);
  v.month_amount = amount_text(f.month_money);
  v.month_hours = fmt_hm(whole_month_seconds(f.month_seconds));
  v.pct = f.pct;
  v.pct_label = percent_text(v.pct);
  v.remain = st.remain;
  v.date = date_text(now);
  return v;
}

TickView hide_amounts(TickView v) {
  v.today_amount = AMOUNT_MASK;
  v.mini_amount = mini_amount_text(AMOUNT_MASK);
  v.month_amount = AMOUNT_MASK;
  v.amounts_hidden = true;
  return v;
}

int bar_fill_width(int width, double pct) noexcept {
  // Truncating means the bar fills only at a full 100: a width of 200 at 99.6 gives 199, though
  // the label already reads "100%".
  return static_cast<int>(std::trunc(width * pct / 100.0));
}

}  // namespace coinlark
