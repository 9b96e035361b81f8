#pragma once
#include <optional>
#include <string>

#include "engine/moment.h"
#include "engine/schedule.h"

namespace coinlark {

enum class DayPart { weekend, before_work, working, lunch, done };

// The kind of the day's part, which picks the status colour: pay running,
// held for lunch, or none today.
enum class DayStatus { working, paused, off };

constexpr DayStatus status_of(DayPart part) noexcept {
  switch (part) {
    case DayPart::working:
      return DayStatus::working;
    case DayPart::lunch:
      return DayStatus::paused;
    case DayPart::weekend:
    case DayPart::before_work:
    case DayPart::done:
      break;
  }
  return DayStatus::off;
}

// Where a moment falls in its day, with no text made yet: cheap enough to
// ask at many moments when looking for the next one that shows differently.
struct DayPosition {
  DayPart part;
  double earned_seconds;               // paid seconds so far today
  double progress;                     // earned_seconds / WORK_SECONDS, 0 or 1 when off
  std::optional<Moment> countdown_to;  // what the countdown line counts to, if it counts
};

DayPosition day_position(const Schedule& s, Moment now) noexcept;

// The day's state at a moment with its two texts (made by engine/texts.h).
struct DayState {
  DayStatus status;
  std::string label;      // shown in the status line
  double earned_seconds;  // paid seconds so far today
  double progress;        // earned_seconds / WORK_SECONDS, 0 or 1 when off
  std::string remain;     // the countdown line under the bar
};

DayState compute_state(const Schedule& s, Moment now);

}  // namespace coinlark
