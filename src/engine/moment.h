#pragma once
// A local wall-clock reading: date and time with microseconds, no time zone.
#include <chrono>

namespace coinlark {

using Moment = std::chrono::local_time<std::chrono::microseconds>;

// Seconds (with microsecond fraction) from `from` to `to`; exact for any
// difference a calendar month can produce.
inline double seconds_between(Moment from, Moment to) noexcept {
  return static_cast<double>((to - from).count()) / 1e6;
}

// Builds a moment from calendar fields; handy for tests and tools.
inline Moment make_moment(int year, unsigned month, unsigned day, int hour, int minute,
                          int second = 0, int micro = 0) noexcept {
  using namespace std::chrono;
  const local_days d{year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                    std::chrono::day{day}}};
  return Moment{d.time_since_epoch()} + hours{hour} + minutes{minute} + std::chrono::seconds{second} +
         microseconds{micro};
}

// 0 = Monday … 6 = Sunday.
inline int weekday_mon0(Moment m) noexcept {
  using namespace std::chrono;
  const weekday wd{floor<days>(m)};
  return static_cast<int>(wd.iso_encoding()) - 1;
}

}  // namespace coinlark
