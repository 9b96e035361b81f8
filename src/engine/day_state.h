#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/moment.h"
#include "engine/schedule.h"

namespace coinlark {

enum class DayPart { weekend, before_work, working, lunch, done };

// Where a moment falls in its day, with no text made yet: cheap enough to
// ask at many moments when looking for the next one that shows differently.
struct DayPosition {
  DayPart part;
  double earned_seconds;               // paid seconds so far today
  double progress;                     // earned_seconds / WORK_SECONDS, 0 or 1 when off
  std::optional<Moment> countdown_to;  // what the countdown line counts to, if it counts
};

DayPosition day_position(const Schedule& s, Moment now) noexcept;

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
