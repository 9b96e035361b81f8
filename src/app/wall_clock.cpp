/*
 * Turns UTC into local time by adding an offset cached for the current UTC minute.
 */
#include "app/wall_clock.h"

#include <QDateTime>

namespace coinlark {

Moment WallClock::local_at(std::chrono::sys_time<std::chrono::microseconds> utc) {
  using namespace std::chrono;
  const long long minute = floor<minutes>(utc).time_since_epoch().count();
  if (minute != asked_minute_) {
    const auto secs = floor<seconds>(utc).time_since_epoch().count();
    offset_ = seconds{QDateTime::fromSecsSinceEpoch(secs).offsetFromUtc()};
    asked_minute_ = minute;
  }
  // Moment carries no zone, so the shifted count is rewrapped: 05:00 UTC at +9 h reads 14:00.
  return Moment{(utc + offset_).time_since_epoch()};
}

Moment WallClock::now() {
  using namespace std::chrono;
  return local_at(time_point_cast<microseconds>(system_clock::now()));
}

}  // namespace coinlark
