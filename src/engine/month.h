#pragma once
#include <cstdint>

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

// A month's worked time in whole seconds. The calendar bounds it: at most 22
// weekdays lie before today, each worth less than two days of seconds either
// way (WORK_SECONDS is the difference of two differences of times of day),
// and today's seconds stay within two days as well, so its magnitude is
// below 24 * 2 * 86400 = 4,147,200, far inside 32 bits.
using MonthSeconds = std::int32_t;
inline constexpr MonthSeconds MONTH_SECONDS_BOUND = 24 * 2 * 86400;

// compute_month_seconds floored to whole seconds. A value past the bound,
// which no schedule of valid times gives, is held at it.
MonthSeconds whole_month_seconds(double seconds) noexcept;

}  // namespace coinlark
