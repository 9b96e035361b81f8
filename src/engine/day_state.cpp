#include "engine/day_state.h"

#include "engine/texts.h"

namespace coinlark {
namespace {

Moment at(std::chrono::local_days date, TimeOfDay t) noexcept {
  return Moment{date.time_since_epoch()} + std::chrono::hours{t.hour} +
         std::chrono::minutes{t.minute};
}

double share_of_day(double earned_seconds, std::int64_t work_seconds) noexcept {
  // A schedule whose lunch swallows the whole day has nothing to divide by;
  // showing no progress keeps the tick running.
  if (work_seconds == 0) return 0.0;
  return earned_seconds / static_cast<double>(work_seconds);
}

}  // namespace

DayPosition day_position(const Schedule& s, Moment now) noexcept {
  if (weekday_mon0(now) >= 5) return {DayPart::weekend, 0.0, 0.0, std::nullopt};

  const auto date = std::chrono::floor<std::chrono::days>(now);
  const Moment start = at(date, s.WORK_START);
  const Moment lunch_start = at(date, s.LUNCH_START);
  const Moment lunch_end = at(date, s.LUNCH_END);
  const Moment end = at(date, s.WORK_END);

  if (now < start) return {DayPart::before_work, 0.0, 0.0, start};
  if (now >= end) return {DayPart::done, static_cast<double>(s.WORK_SECONDS), 1.0, std::nullopt};
  if (lunch_start <= now && now < lunch_end) {
    const double earned = seconds_between(start, lunch_start);
    return {DayPart::lunch, earned, share_of_day(earned, s.WORK_SECONDS), lunch_end};
  }
  // Nothing is clamped: a lunch break placed outside the working hours still
  // counts as written, which can make the seconds negative or jump.
  const double earned = now < lunch_start
                            ? seconds_between(start, now)
                            : seconds_between(start, lunch_start) + seconds_between(lunch_end, now);
  return {DayPart::working, earned, share_of_day(earned, s.WORK_SECONDS), end};
}

DayState compute_state(const Schedule& s, Moment now) {
  const DayPosition p = day_position(s, now);
  const std::chrono::microseconds left =
      p.countdown_to ? *p.countdown_to - now : std::chrono::microseconds{0};
  return {status_of(p.part), status_label(p.part), p.earned_seconds, p.progress,
          countdown_line(p.part, left)};
}

}  // namespace coinlark
