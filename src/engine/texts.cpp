/*
 * Turns amounts, spans, moments and day states into the text the card shows. Figures are first
 * made whole, then plain_whole writes their digits and grouped adds the commas; the clock, the
 * countdown and the tray's minute go through colon_fields instead. The functions keep no state
 * between calls, so they can be called in any order. A non-finite figure becomes "-" in
 * plain_whole, and grouped and the captions carry that mark along.
 */
#include "engine/texts.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/numbers.h"

namespace coinlark {
namespace {

// Monday comes first because date_text indexes this with weekday_mon0; reordering the names would
// shift the printed day.
constexpr const char* WEEKDAY_NAMES[7] = {"월", "화", "수", "목", "금", "토", "일"};

}  // namespace

std::string plain_whole(double integral) {
  if (!std::isfinite(integral)) return "-";
  // Callers pass whole values; dropping a stray fraction keeps the text a
  // whole number instead of letting to_chars round it.
  double v = std::trunc(integral);
  if (v == 0.0) v = 0.0;  // turns -0 into +0
  // The largest finite double has 309 digits; a sign makes 310.
  char buf[320];
  // Fixed form with no decimals keeps large values out of exponent notation, and to_chars ignores
  // the locale, so no foreign separators slip in.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
  if (res.ec != std::errc{}) return "-";
  return std::string(buf, res.ptr);
}

std::string grouped(double integral) {
  const std::string digits = plain_whole(integral);
  if (digits == "-") return digits;
  // A minus sign is copied first and left out of the count, so "-123456" becomes "-123,456" and
  // not "-,123,456".
  const std::size_t lead = digits.front() == '-' ? 1 : 0;
  const std::size_t n = digits.size() - lead;
  std::string out;
  out.reserve(digits.size() + n / 3);
  out.append(digits, 0, lead);
  for (std::size_t i = 0; i < n; ++i) {
    // n - i is the number of digits still to write. For "1234567" it is 6 at i = 1 and 3 at i = 4,
    // giving "1,234,567"; i > 0 prevents a leading comma.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[lead + i]);
  }
  return out;
}

std::string colon_fields(std::initializer_list<long long> fields) {
  // Written by hand rather than through printf: the clock's text is made at
  // every refresh of the card.
  std::string out;
  out.reserve(fields.size() * 3);
  for (const long long field : fields) {
    if (!out.empty()) out.push_back(':');
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, field);
    // Pads by characters written, not by value: 5 becomes "05", while 123 keeps its three digits.
    if (res.ptr - buf < 2) out.push_back('0');
    out.append(buf, res.ptr);
  }
  return out;
}

std::string status_label(DayPart part) {
  switch (part) {
    case DayPart::weekend:
      return "휴무일";
    case DayPart::before_work:
      return "출근 전";
    case DayPart::lunch:
      return "점심시간";
    case DayPart::done:
      return "퇴근 완료";
    case DayPart::working:
      break;
  }
  return "근무 중";
}

std::string fmt_dur(std::chrono::microseconds d) {
  const long long total = countdown_seconds(d);
  const long long h = total / 3600;
  const long long m = total % 3600 / 60;
  const long long sec = total % 60;
  // The hour field appears only from a full hour on: 3599 seconds give "59:59", 3600 give
  // "01:00:00".
  return h > 0 ? colon_fields({h, m, sec}) : colon_fields({m, sec});
}

std::string countdown_line(DayPart part, std::chrono::microseconds left) {
  switch (part) {
    case DayPart::weekend:
      return "주말 휴무";
    case DayPart::before_work:
      return "출근까지 " + fmt_dur(left);
    case DayPart::done:
      return "오늘 근무 종료";
    case DayPart::lunch:
      return "복귀까지 " + fmt_dur(left);
    case DayPart::working:
      break;
  }
  return "퇴근까지 " + fmt_dur(left);
}

std::string fmt_hm(MonthSeconds total_seconds) {
  // Integer division rounds toward zero; below zero a remainder borrows an
  // hour so that both parts floor.
  const MonthSeconds minutes = whole_minutes(total_seconds);
  // For -1 second, whole_minutes gives -1, so hours is 0 and rest is -1; the borrow turns them
  // into -1 and 59.
  MonthSeconds hours = minutes / 60;
  MonthSeconds rest = minutes % 60;
  if (rest < 0) {
    rest += 60;
    --hours;
  }
  return std::to_string(hours) + "시간 " + std::to_string(rest) + "분";
}

std::string amount_text(double money) { return grouped(whole_won(money)); }

std::string mini_amount_text(std::string_view amount) {
  std::string out = "₩";
  out += amount;
  return out;
}

std::string percent_text(double pct) { return plain_whole(whole_percent(pct)) + "%"; }

std::string hourly_caption(double hourly) {
  return "시급 " + grouped(round_half_even(hourly)) + "원";
}

std::string hidden_hourly_caption() { return std::string("시급 ") + AMOUNT_MASK + "원"; }

std::string hidden_hourly_spoken() { return std::string("시급 ") + AMOUNT_MASK_SPOKEN; }

std::string tray_tip(std::string_view amount, std::string_view status, Moment now) {
  using namespace std::chrono;
  // Flooring to the day leaves the time since midnight, non-negative even before the epoch, as
  // colon_fields needs.
  const hh_mm_ss<microseconds> t{now - floor<days>(now)};
  std::string out = "Coinlark · 오늘 ";
  out += mini_amount_text(amount);
  out += " · ";
  out += status;
  out += " (" + colon_fields({t.hours().count(), t.minutes().count()}) + ")";
  return out;
}

std::string clock_text(Moment now) {
  using namespace std::chrono;
  const hh_mm_ss<microseconds> t{now - floor<days>(now)};
  return colon_fields({t.hours().count(), t.minutes().count(), t.seconds().count()});
}

std::string date_text(Moment now) {
  using namespace std::chrono;
  const year_month_day ymd{floor<days>(now)};
  return std::to_string(static_cast<unsigned>(ymd.month())) + "월 " +
         std::to_string(static_cast<unsigned>(ymd.day())) + "일(" +
         WEEKDAY_NAMES[weekday_mon0(now)] + ")";
}

}  // namespace coinlark
