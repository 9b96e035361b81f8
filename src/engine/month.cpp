#include "engine/month.h"

#include <cmath>
#include <utility>

#include "engine/numbers.h"

namespace coinlark {
namespace {

struct WholeDivision {
  std::string quotient;  // decimal digits, no sign, no leading zeros
  int remainder;         // 0 .. divisor-1
};

// Long division of a decimal digit string by a small divisor. Works on the
// exact digits of a double, so no figure is bounded by a 64-bit integer.
WholeDivision divide_digits(const std::string& digits, int divisor) {
  WholeDivision out{{}, 0};
  for (const char c : digits) {
    const int current = out.remainder * 10 + (c - '0');
    const int q = current / divisor;
    if (q != 0 || !out.quotient.empty()) out.quotient.push_back(static_cast<char>('0' + q));
    out.remainder = current % divisor;
  }
  if (out.quotient.empty()) out.quotient.push_back('0');
  return out;
}

void increment_digits(std::string& digits) {
  auto it = digits.rbegin();
  for (; it != digits.rend() && *it == '9'; ++it) *it = '0';
  if (it == digits.rend()) {
    digits.insert(digits.begin(), '1');
  } else {
    ++*it;
  }
}

}  // namespace

int past_workdays_this_month(Moment now) {
  using namespace std::chrono;
  const year_month_day today{floor<days>(now)};
  const local_days first{today.year() / today.month() / 1};
  // Walk the days before today; a month has at most 30 of them.
  int count = 0;
  for (local_days d = first; d < local_days{today}; d += days{1}) {
    if (weekday{d}.iso_encoding() <= 5) ++count;
  }
  return count;
}

double compute_month_earned(const Schedule& s, Moment now, double today_earned) {
  return month_earned(s, past_workdays_this_month(now), today_earned);
}

double compute_month_seconds(const Schedule& s, Moment now, double today_seconds) {
  return month_seconds(s, past_workdays_this_month(now), today_seconds);
}

double month_earned(const Schedule& s, int past_workdays, double today_earned) noexcept {
  return past_workdays * s.DAILY_WAGE_FULL + today_earned;
}

double month_seconds(const Schedule& s, int past_workdays, double today_seconds) noexcept {
  // The product of two small integers is exact in a double.
  return static_cast<double>(past_workdays) * static_cast<double>(s.WORK_SECONDS) + today_seconds;
}

std::string fmt_hm(double total_seconds) {
  if (!std::isfinite(total_seconds)) return "-";
  // floor(x / 60) == floor(floor(x) / 60), and likewise for the hours, so the
  // whole seconds carry all that matters. Dividing their exact decimal digits
  // keeps both floors exact for every finite double, where a cast to a 64-bit
  // integer would overflow.
  const double whole = std::floor(total_seconds);
  WholeDivision hm = divide_digits(plain_whole(std::fabs(whole)), 3600);
  std::string hours = std::move(hm.quotient);
  int rest = hm.remainder;
  if (whole < 0) {
    // Flooring below zero: -q - 1 hours with 3600 - r seconds left over.
    if (rest != 0) {
      rest = 3600 - rest;
      increment_digits(hours);
    }
    if (hours != "0") hours.insert(hours.begin(), '-');
  }
  return hours + "시간 " + std::to_string(rest / 60) + "분";
}

}  // namespace coinlark
