#pragma once
#include <string>

#include "engine/moment.h"
#include "engine/schedule.h"

namespace coinlark {

// Mondays to Fridays of now's month strictly before now's day.
int past_workdays_this_month(Moment now);

double compute_month_earned(const Schedule& s, Moment now, double today_earned);
double compute_month_seconds(const Schedule& s, Moment now, double today_seconds);

// The same sums with the earlier weekdays already counted, for callers that
// ask many moments of one day.
double month_earned(const Schedule& s, int past_workdays, double today_earned) noexcept;
double month_seconds(const Schedule& s, int past_workdays, double today_seconds) noexcept;

// "60시간 0분"; floors toward minus infinity ("-1시간 59분" for -1).
std::string fmt_hm(double total_seconds);

}  // namespace coinlark
