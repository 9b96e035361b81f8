#pragma once
// Every text the card shows, made from the engine's numbers and states. The
// rest of the engine deals in numbers and enums only; the Korean words and
// the written forms of the figures live here and nowhere else, so a change
// of wording is a change of this file.
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/day_state.h"
#include "engine/moment.h"
#include "engine/month.h"
#include "engine/numbers.h"

namespace coinlark {

// How each changing figure is made whole before it is written: the texts
// below write these numbers, and the search for the moment a text next
// changes compares them, so the two cannot round differently. Inline, as
// that search asks them many times a tick.

// Won, truncated toward zero.
inline double whole_won(double money) noexcept { return std::trunc(money); }

// A countdown's whole seconds, truncated; a negative span is 0.
inline long long countdown_seconds(std::chrono::microseconds d) noexcept {
  const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  return s < 0 ? 0 : s;
}

// A month's whole minutes, floored toward minus infinity.
inline MonthSeconds whole_minutes(MonthSeconds seconds) noexcept {
  return seconds / 60 - (seconds % 60 < 0 ? 1 : 0);
}

// A percentage, rounded half to even.
inline double whole_percent(double pct) noexcept { return round_half_even(pct); }

// Decimal digits of an integral double, exact for any finite magnitude
// (1e20 -> "100000000000000000000"); -0 is written "0" and a stray fraction
// is dropped toward zero. Non-finite values give "-" so a broken figure can
// never produce undefined behaviour.
std::string plain_whole(double integral);

// Same digits with "," between groups of three ("-1,234,567").
std::string grouped(double integral);

// Non-negative fields joined by ":", each at least two digits ({4, 5, 60}
// -> "04:05:60", {123, 7} -> "123:07"): the clock's and the countdown's form.
std::string colon_fields(std::initializer_list<long long> fields);

// The status line: "근무 중", "점심시간", "출근 전", "퇴근 완료", "휴무일".
std::string status_label(DayPart part);

// Countdown text: "29:59", "04:00:00", "123:05:09"; negative is 00:00.
std::string fmt_dur(std::chrono::microseconds d);

// The line under the bar: what the part counts down to and the time `left`
// until then ("퇴근까지 04:00:00"), or what the day is when nothing counts
// ("주말 휴무", "오늘 근무 종료"; `left` is not read then).
std::string countdown_line(DayPart part, std::chrono::microseconds left);

// "60시간 0분"; floors toward minus infinity ("-1시간 59분" for -1).
std::string fmt_hm(MonthSeconds total_seconds);

// Money in whole won, truncated toward zero and grouped: "57,416".
std::string amount_text(double money);

// The mini strip's form of an amount_text: "₩57,416".
std::string mini_amount_text(std::string_view amount);

// A percentage (0..100) rounded half to even: "50%".
std::string percent_text(double pct);

// "시급 14,354원", rounded half to even.
std::string hourly_caption(double hourly);

// While the amounts are hidden, every won figure shows one mask in place of
// its digits, the same whatever the amount, so it tells nothing of its
// size: "₩••••••" in the strip, "시급 ••••••원" on the hourly line. A screen
// reader hears AMOUNT_MASK_SPOKEN in its place, never the figure.
inline constexpr char AMOUNT_MASK[] = "••••••";
inline constexpr char AMOUNT_MASK_SPOKEN[] = "가려짐";
// The hourly line with its amount hidden, as shown and as spoken ("시급 가려짐").
std::string hidden_hourly_caption();
std::string hidden_hourly_spoken();

// The tray icon's tip: today's amount (amount_text, or AMOUNT_MASK), the
// day's status label and the minute of `now` the amount is for:
// "Coinlark · 오늘 ₩1,234,567 · 근무 중 (14:02)".
std::string tray_tip(std::string_view amount, std::string_view status, Moment now);

// The clock, "09:05:07", and the date, "3월 12일(수)", of a moment.
std::string clock_text(Moment now);
std::string date_text(Moment now);

}  // namespace coinlark
