/*
 * Turns four clock texts and a monthly amount into a Schedule through parse_hhmm and
 * derive_schedule, so a malformed text throws InvalidTime before any figure is derived.
 */
#pragma once
// Schedules built the way the program builds them: from the settings texts.
#include <string_view>

#include "engine/schedule.h"

namespace coinlark::test {

inline Schedule schedule_of(std::string_view work_start, std::string_view work_end,
                            std::string_view lunch_start, std::string_view lunch_end,
                            double monthly_amount = 3'000'000.0) {
  // salary_mode keeps its default, so monthly_amount relies on that being monthly.
  PayInputs in;
  in.salary_amount = monthly_amount;
  in.work_start = parse_hhmm(work_start);
  in.work_end = parse_hhmm(work_end);
  in.lunch_start = parse_hhmm(lunch_start);
  in.lunch_end = parse_hhmm(lunch_end);
  return derive_schedule(in);
}

inline Schedule default_schedule(double monthly_amount = 3'000'000.0) {
  return schedule_of("09:00", "18:00", "12:00", "13:00", monthly_amount);
}

}  // namespace coinlark::test
