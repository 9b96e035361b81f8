#pragma once
// The local wall clock, with microseconds.
#include <chrono>
#include <limits>

#include "engine/moment.h"

namespace coinlark {

class WallClock {
 public:
  // The local time now.
  Moment now();
  // The local reading of a moment in UTC.
  Moment local_at(std::chrono::sys_time<std::chrono::microseconds> utc);

 private:
  // Qt knows the local zone on every system, but asking it costs more than
  // the rest of a refresh. A zone's offset changes only at a whole minute (a
  // change of daylight saving time, or of the system's zone, taken up within
  // the minute), so it is asked once a minute.
  long long asked_minute_ = std::numeric_limits<long long>::min();
  std::chrono::seconds offset_{0};
};

}  // namespace coinlark
