#include "engine/day_state.h"

#include "engine/numbers.h"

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
  const auto countdown = [&] { return fmt_dur(*p.countdown_to - now); };
  switch (p.part) {
    case DayPart::weekend:
      return {"off", "휴무일", p.earned_seconds, p.progress, "주말 휴무"};
    case DayPart::before_work:
      return {"off", "출근 전", p.earned_seconds, p.progress, "출근까지 " + countdown()};
    case DayPart::done:
      return {"off", "퇴근 완료", p.earned_seconds, p.progress, "오늘 근무 종료"};
    case DayPart::lunch:
      return {"paused", "점심시간", p.earned_seconds, p.progress, "복귀까지 " + countdown()};
    case DayPart::working:
      break;
  }
  return {"working", "근무 중", p.earned_seconds, p.progress, "퇴근까지 " + countdown()};
}

std::string fmt_dur(std::chrono::microseconds d) {
  // duration_cast truncates toward zero, as the countdown must.
  long long total = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  if (total < 0) total = 0;
  const long long h = total / 3600;
  const long long m = total % 3600 / 60;
  const long long sec = total % 60;
  return h > 0 ? colon_fields({h, m, sec}) : colon_fields({m, sec});
}

}  // namespace coinlark
