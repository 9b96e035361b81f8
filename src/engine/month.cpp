#include "engine/month.h"

#include <cmath>

namespace coinlark {

int past_workdays_this_month(Moment now) {
  using namespace std::chrono;
  const year_month_day today{floor<days>(now)};
  const local_days first{today.year() / today.month() / 1};
  // Walk the days before today; a month has at most 30 of them.
  int count = 0;
  for (local_days d = first; d < local_days{today}; d += days{1}) {
    if (weekday{d}.iso_encoding() <= 5) ++count;
  }
  return count;
}

double compute_month_earned(const Schedule& s, Moment now, double today_earned) {
  return month_earned(s, past_workdays_this_month(now), today_earned);
}

double compute_month_seconds(const Schedule& s, Moment now, double today_seconds) {
  return month_seconds(s, past_workdays_this_month(now), today_seconds);
}

double month_earned(const Schedule& s, int past_workdays, double today_earned) noexcept {
  return past_workdays * s.DAILY_WAGE_FULL + today_earned;
}

double month_seconds(const Schedule& s, int past_workdays, double today_seconds) noexcept {
  // The product of two small integers is exact in a double.
  return static_cast<double>(past_workdays) * static_cast<double>(s.WORK_SECONDS) + today_seconds;
}

MonthSeconds whole_month_seconds(double seconds) noexcept {
  // Written so that NaN, too, ends up at a bound rather than in a cast.
  if (!(seconds > -MONTH_SECONDS_BOUND)) return -MONTH_SECONDS_BOUND;
  if (!(seconds < MONTH_SECONDS_BOUND)) return MONTH_SECONDS_BOUND;
  return static_cast<MonthSeconds>(std::floor(seconds));
}

}  // namespace coinlark
