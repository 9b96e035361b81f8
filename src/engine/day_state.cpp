#include "engine/day_state.h"

#include <cstdio>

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

DayState compute_state(const Schedule& s, Moment now) {
  if (weekday_mon0(now) >= 5) return {"off", "휴무일", 0.0, 0.0, "주말 휴무"};

  const auto date = std::chrono::floor<std::chrono::days>(now);
  const Moment start = at(date, s.WORK_START);
  const Moment lunch_start = at(date, s.LUNCH_START);
  const Moment lunch_end = at(date, s.LUNCH_END);
  const Moment end = at(date, s.WORK_END);

  if (now < start) return {"off", "출근 전", 0.0, 0.0, "출근까지 " + fmt_dur(start - now)};
  if (now >= end) {
    return {"off", "퇴근 완료", static_cast<double>(s.WORK_SECONDS), 1.0, "오늘 근무 종료"};
  }
  if (lunch_start <= now && now < lunch_end) {
    const double earned = seconds_between(start, lunch_start);
    return {"paused", "점심시간", earned, share_of_day(earned, s.WORK_SECONDS),
            "복귀까지 " + fmt_dur(lunch_end - now)};
  }
  // Nothing is clamped: a lunch break placed outside the working hours still
  // counts as written, which can make the seconds negative or jump.
  const double earned = now < lunch_start
                            ? seconds_between(start, now)
                            : seconds_between(start, lunch_start) + seconds_between(lunch_end, now);
  return {"working", "근무 중", earned, share_of_day(earned, s.WORK_SECONDS),
          "퇴근까지 " + fmt_dur(end - now)};
}

std::string fmt_dur(std::chrono::microseconds d) {
  // duration_cast truncates toward zero, as the countdown must.
  long long total = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  if (total < 0) total = 0;
  const long long h = total / 3600;
  const long long m = total % 3600 / 60;
  const long long sec = total % 60;
  char buf[64];
  if (h > 0) {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, sec);
  } else {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, sec);
  }
  return buf;
}

}  // namespace coinlark
