#include "engine/tick_view.h"

#include <algorithm>
#include <cmath>

#include "engine/month.h"
#include "engine/numbers.h"

namespace coinlark {
namespace {

constexpr const char* WEEKDAY_NAMES[7] = {"월", "화", "수", "목", "금", "토", "일"};

std::string clock_text(Moment now) {
  using namespace std::chrono;
  const hh_mm_ss<microseconds> t{now - floor<days>(now)};
  return colon_fields({t.hours().count(), t.minutes().count(), t.seconds().count()});
}

std::string date_text(Moment now) {
  using namespace std::chrono;
  const year_month_day ymd{floor<days>(now)};
  return std::to_string(static_cast<unsigned>(ymd.month())) + "월 " +
         std::to_string(static_cast<unsigned>(ymd.day())) + "일(" +
         WEEKDAY_NAMES[weekday_mon0(now)] + ")";
}

}  // namespace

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
  v.today_amount = grouped(std::trunc(f.today_money));
  v.mini_amount = "₩" + v.today_amount;
  v.month_amount = grouped(std::trunc(f.month_money));
  v.month_hours = fmt_hm(whole_month_seconds(f.month_seconds));
  v.pct = f.pct;
  v.pct_label = plain_whole(round_half_even(v.pct)) + "%";
  v.remain = st.remain;
  v.date = date_text(now);
  return v;
}

int bar_fill_width(int width, double pct) noexcept {
  return static_cast<int>(std::trunc(width * pct / 100.0));
}

}  // namespace coinlark
