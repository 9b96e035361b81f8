#pragma once
#include <chrono>
#include <string>

#include "engine/moment.h"
#include "engine/schedule.h"

namespace coinlark {

struct DayState {
  std::string status;     // "working", "paused" or "off"
  std::string label;      // shown in the status line
  double earned_seconds;  // paid seconds so far today
  double progress;        // earned_seconds / WORK_SECONDS, 0 or 1 when off
  std::string remain;     // the countdown line under the bar
};

DayState compute_state(const Schedule& s, Moment now);

// Countdown text: "29:59", "04:00:00", "123:05:09"; negative is 00:00.
std::string fmt_dur(std::chrono::microseconds d);

}  // namespace coinlark
