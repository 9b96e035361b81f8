#include "engine/schedule.h"

#include <cmath>

#include "engine/text_scan.h"

namespace coinlark {
namespace {

using detail::is_digit;
using detail::trim;

// One piece of "HH:MM": blanks, an optional sign, one or more digits, blanks.
// Returns the value, or throws; values past any valid field saturate so a
// long run of digits cannot overflow.
int parse_piece(std::string_view piece) {
  piece = trim(piece);
  bool negative = false;
  if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
    negative = piece.front() == '-';
    piece.remove_prefix(1);
  }
  if (piece.empty()) throw InvalidTime();
  int value = 0;
  for (const char c : piece) {
    if (!is_digit(c)) throw InvalidTime();
    if (value < 1000) value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

constexpr std::int64_t seconds_of(TimeOfDay t) noexcept {
  return std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60;
}

// At most 22 weekdays lie before any day of a month (30 earlier days are four
// weeks and two days); the bound keeps one more in hand.
constexpr double MAX_PAST_WORKDAYS = 23.0;
// Today's earned seconds stay within two days either way: each of the two
// differences that make them up lies within one day.
constexpr double MAX_TODAY_SECONDS = 2.0 * 86400.0;

}  // namespace

TimeOfDay parse_hhmm(std::string_view text) {
  text = trim(text);
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) throw InvalidTime();
  const std::string_view hour_text = text.substr(0, colon);
  // A second colon stays in the minute piece and fails there as a non-digit.
  const std::string_view minute_text = text.substr(colon + 1);
  const int hour = parse_piece(hour_text);
  const int minute = parse_piece(minute_text);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) throw InvalidTime();
  return TimeOfDay{hour, minute};
}

std::string hhmm_text(TimeOfDay t) {
  const char text[] = {static_cast<char>('0' + t.hour / 10), static_cast<char>('0' + t.hour % 10),
                       ':', static_cast<char>('0' + t.minute / 10),
                       static_cast<char>('0' + t.minute % 10)};
  return std::string(text, sizeof text);
}

Schedule derive_schedule(const PayInputs& in) noexcept {
  Schedule s;
  s.WORK_START = in.work_start;
  s.WORK_END = in.work_end;
  s.LUNCH_START = in.lunch_start;
  s.LUNCH_END = in.lunch_end;

  const double monthly =
      in.salary_mode == SalaryMode::annual ? in.salary_amount / 12 : in.salary_amount;
  s.HOURLY = monthly / STANDARD_MONTHLY_HOURS;
  // Nothing orders the four times: the result may be zero or negative, and a
  // lunch break outside the working hours is subtracted all the same.
  s.WORK_SECONDS = (seconds_of(s.WORK_END) - seconds_of(s.WORK_START)) -
                   (seconds_of(s.LUNCH_END) - seconds_of(s.LUNCH_START));
  s.PER_SECOND = s.HOURLY / 3600;
  s.DAILY_WAGE_FULL = s.PER_SECOND * static_cast<double>(s.WORK_SECONDS);
  return s;
}

bool figures_finite(const Schedule& s) noexcept {
  // Rounding is monotonic, so when this bound on the largest month total is
  // finite, every smaller sum the tick forms is finite as well.
  const double month_bound = MAX_PAST_WORKDAYS * std::fabs(s.DAILY_WAGE_FULL) +
                             MAX_TODAY_SECONDS * std::fabs(s.PER_SECOND);
  return std::isfinite(s.HOURLY) && std::isfinite(s.PER_SECOND) &&
         std::isfinite(s.DAILY_WAGE_FULL) && std::isfinite(month_bound);
}

}  // namespace coinlark
