// The texts the card shows, each made from a number or a state.
#include "engine/texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace coinlark {
namespace {

using std::chrono::microseconds;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

// The exact decimal value of the largest double, 309 digits, far more than the 17 significant
// digits that suffice to identify a double.
const std::string kMaxDigits =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863"
    "27668781715404589535143824642343213268894641827684675467035375169860499105765512820762454900"
    "90389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177"
    "180919299881250404026184124858368";

struct TextCase {
  double in;
  const char* plain;
  const char* grouped;
};

class WholeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WholeText, PlainAndGrouped) {
  EXPECT_EQ(plain_whole(GetParam().in), GetParam().plain);
  EXPECT_EQ(grouped(GetParam().in), GetParam().grouped);
}

// 18446744073709551616 is 2^64, one past the largest unsigned 64-bit integer, and
// -9223372036854775808 is -2^63, whose magnitude does not fit a signed one. Infinities and NaN
// have no digits to write and become a dash.
INSTANTIATE_TEST_SUITE_P(
    Figures, WholeText,
    ::testing::Values(
        TextCase{0.0, "0", "0"}, TextCase{-0.0, "0", "0"}, TextCase{7.0, "7", "7"},
        TextCase{-7.0, "-7", "-7"}, TextCase{999.0, "999", "999"}, TextCase{-999.0, "-999", "-999"},
        TextCase{1000.0, "1000", "1,000"}, TextCase{-1000.0, "-1000", "-1,000"},
        TextCase{57416.0, "57416", "57,416"}, TextCase{100000.0, "100000", "100,000"},
        TextCase{1234567.0, "1234567", "1,234,567"}, TextCase{-1234567.0, "-1234567", "-1,234,567"},
        // Past the 64-bit integers: the digits stay exact.
        TextCase{1e20, "100000000000000000000", "100,000,000,000,000,000,000"},
        TextCase{-1e20, "-100000000000000000000", "-100,000,000,000,000,000,000"},
        TextCase{18446744073709551616.0, "18446744073709551616", "18,446,744,073,709,551,616"},
        TextCase{-9223372036854775808.0, "-9223372036854775808", "-9,223,372,036,854,775,808"},
        // A stray fraction is dropped toward zero, and a sign
        // never survives on a zero.
        TextCase{1.9, "1", "1"}, TextCase{-1.9, "-1", "-1"}, TextCase{-0.4, "0", "0"},
        TextCase{5e-324, "0", "0"}, TextCase{kInf, "-", "-"}, TextCase{-kInf, "-", "-"},
        TextCase{kNaN, "-", "-"}));

TEST(LargestDouble, IsWrittenDigitForDigit) {
  EXPECT_EQ(plain_whole(kMax), kMaxDigits);
  EXPECT_EQ(plain_whole(-kMax), "-" + kMaxDigits);

  const std::string g = grouped(-kMax);
  // One byte for the sign, 309 digits and (309 - 1) / 3 = 102 commas make 412. ASSERT ends the
  // test on a mismatch, since substr below could throw on a text that is too short.
  ASSERT_EQ(g.size(), 1 + kMaxDigits.size() + (kMaxDigits.size() - 1) / 3);
  // 309 divides by 3, so the first group has a full three digits.
  EXPECT_EQ(g.substr(0, 13), "-179,769,313,");
  EXPECT_EQ(g.substr(g.size() - 12), ",124,858,368");
  std::string digits_only;
  // Taking the sign and the commas out must give back the same digits, which catches a group lost
  // or repeated in the middle.
  for (const char c : g.substr(1)) {
    if (c != ',') digits_only.push_back(c);
  }
  EXPECT_EQ(digits_only, kMaxDigits);
}

TEST(FmtDur, CountdownForms) {
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  struct Case {
    microseconds d;
    const char* text;
  };
  // Partial seconds are dropped, hours appear only from 3,600 s on and may outgrow two digits, and
  // a negative span reads 00:00. The longest span holds 9,223,372,036,854 whole seconds:
  // 2,562,047,788 hours take 9,223,372,036,800 of them and leave 54.
  const Case cases[] = {
      {microseconds{0}, "00:00"},
      {seconds{7}, "00:07"},
      {microseconds{999999}, "00:00"},
      {minutes{29} + seconds{59} + microseconds{500000}, "29:59"},
      {minutes{59} + seconds{59} + microseconds{900000}, "59:59"},
      {hours{1}, "01:00:00"},
      {hours{1} - microseconds{1}, "59:59"},
      {hours{4}, "04:00:00"},
      {hours{123} + minutes{5} + seconds{9}, "123:05:09"},
      {microseconds{-1}, "00:00"},
      {seconds{-5}, "00:00"},
      {-hours{2}, "00:00"},
      {microseconds::max(), "2562047788:00:54"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_dur(c.d), c.text) << c.d.count() << " us";
}

TEST(FmtHm, FloorsTowardMinusInfinity) {
  struct Case {
    MonthSeconds seconds;
    const char* text;
  };
  // Hours are floored first and minutes count up from there, so minutes stay between 0 and 59. For
  // -61 s the hour is -1 and 3,600 - 61 = 3,539 s remain, which is 58 minutes. Plain integer
  // division rounds toward zero and would give 0 hours.
  const Case cases[] = {
      {0, "0시간 0분"},
      {59, "0시간 0분"},
      {60, "0시간 1분"},
      {3599, "0시간 59분"},
      {3600, "1시간 0분"},
      {216000, "60시간 0분"},
      {200000, "55시간 33분"},
      {-1, "-1시간 59분"},
      {-60, "-1시간 59분"},
      {-61, "-1시간 58분"},
      {-3600, "-1시간 0분"},
      {-3601, "-2시간 59분"},
      {-7200, "-2시간 0분"},
      {-3596401, "-1000시간 59분"},
      // The ends of the range the calendar allows.
      {MONTH_SECONDS_BOUND, "1152시간 0분"},
      {MONTH_SECONDS_BOUND - 1, "1151시간 59분"},
      {-MONTH_SECONDS_BOUND, "-1152시간 0분"},
      {-MONTH_SECONDS_BOUND + 1, "-1152시간 0분"},
      {-MONTH_SECONDS_BOUND + 60, "-1152시간 1분"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_hm(c.seconds), c.text) << c.seconds;
}

TEST(HourlyCaption, RoundsHalvesToEven) {
  struct Case {
    double hourly;
    const char* text;
  };
  // The fraction must survive until the rounding: 14354.500001 is past the half and goes up, while
  // 14354.5 goes to the even 14354. -0.4 rounds to zero and is written without a sign.
  const Case cases[] = {
      {14354.5, "시급 14,354원"},
      {14355.5, "시급 14,356원"},
      {14354.500001, "시급 14,355원"},
      {-14354.5, "시급 -14,354원"},
      {0.5, "시급 0원"},
      {-0.4, "시급 0원"},
      {1e20, "시급 100,000,000,000,000,000,000원"},
      {std::numeric_limits<double>::quiet_NaN(), "시급 -원"},
  };
  for (const auto& c : cases) EXPECT_EQ(hourly_caption(c.hourly), c.text) << c.hourly;
}

// The tray's tip: the amount as given (a figure, or the mask), the status,
// and the minute the amount is for, its seconds dropped.
TEST(TrayTip, AmountStatusAndMinute) {
  struct Case {
    std::string amount;
    const char* status;
    Moment now;
    const char* tip;
  };
  // tray_tip puts the won sign in front itself, so callers pass the amount without one and a
  // negative amount reads ₩-57,416. 14:02:59.999999 stays 14:02 because the minute is cut, not
  // rounded.
  const Case cases[] = {
      {"1,234,567", "근무 중", make_moment(2025, 3, 12, 14, 2, 59, 999999),
       "Coinlark · 오늘 ₩1,234,567 · 근무 중 (14:02)"},
      {"0", "휴무일", make_moment(2025, 3, 15, 0, 0), "Coinlark · 오늘 ₩0 · 휴무일 (00:00)"},
      {AMOUNT_MASK, "점심시간", make_moment(2025, 3, 12, 12, 30, 1),
       "Coinlark · 오늘 ₩•••••• · 점심시간 (12:30)"},
      {"-57,416", "퇴근 완료", make_moment(2025, 3, 12, 23, 59, 59),
       "Coinlark · 오늘 ₩-57,416 · 퇴근 완료 (23:59)"},
  };
  for (const Case& c : cases) EXPECT_EQ(tray_tip(c.amount, c.status, c.now), c.tip) << c.tip;
}

// What a hidden amount is replaced by holds no digit, and the hourly line
// keeps its words around it.
TEST(HiddenAmount, MaskAndSpokenForms) {
  // A byte search is enough for UTF-8 text, where ASCII digits never occur inside a multibyte
  // character.
  EXPECT_EQ(std::string(AMOUNT_MASK).find_first_of("0123456789"), std::string::npos);
  EXPECT_EQ(hidden_hourly_caption(), std::string("시급 ") + AMOUNT_MASK + "원");
  // The spoken form says in a word that the amount is hidden and holds none of the mask's
  // characters.
  EXPECT_EQ(hidden_hourly_spoken(), "시급 가려짐");
}

TEST(ClockAndDate, Texts) {
  struct Case {
    int y;
    unsigned mo, d;
    int h, mi, s, us;
    const char* clock;
    const char* date;
  };
  // Clock fields are padded to two digits and the date's numbers are not. 09:05:07.999999 still
  // reads 09:05:07, and the rows include a leap day and the last day of a year.
  const Case cases[] = {
      {2025, 3, 10, 9, 5, 7, 999999, "09:05:07", "3월 10일(월)"},
      {2025, 3, 11, 0, 0, 0, 0, "00:00:00", "3월 11일(화)"},
      {2025, 3, 13, 23, 59, 59, 999999, "23:59:59", "3월 13일(목)"},
      {2025, 3, 14, 12, 30, 0, 0, "12:30:00", "3월 14일(금)"},
      {2025, 3, 16, 7, 8, 9, 0, "07:08:09", "3월 16일(일)"},
      {2025, 12, 1, 18, 0, 0, 0, "18:00:00", "12월 1일(월)"},
      {2024, 2, 29, 1, 2, 3, 0, "01:02:03", "2월 29일(목)"},
      {1999, 12, 31, 23, 0, 0, 0, "23:00:00", "12월 31일(금)"},
  };
  for (const auto& c : cases) {
    const Moment now = make_moment(c.y, c.mo, c.d, c.h, c.mi, c.s, c.us);
    EXPECT_EQ(clock_text(now), c.clock);
    EXPECT_EQ(date_text(now), c.date);
  }
}

}  // namespace
}  // namespace coinlark
