// Reads the texts the real program recorded while its clock raced through a
// few days (COINLARK_DUMP_TEXTS) and checks each line against the figures
// worked out here, for the moment that refresh read, from the settings file
// alone: whole microseconds and whole won in integer arithmetic, none of the
// program's own code. Then checks that the run went through what it was
// meant to: the end of a month, midnight into the 1st, a weekend and a
// working morning.
//
//   coinlark_month_check SETTINGS_FILE TEXTS_FILE
//
// Prints the checkpoints; exits 1 on the first difference.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/moment.h"
#include "settings/config.h"

namespace {

using namespace coinlark;

struct Line {
  Moment moment;
  std::string stamp;
  std::vector<std::string> texts;  // as recorded, in the record's order
};

bool parse_moment(const std::string& s, Moment& out) {
  int y, mo, d, h, mi, sec, us;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%6d", &y, &mo, &d, &h, &mi, &sec, &us) != 7)
    return false;
  out = make_moment(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, sec, us);
  return true;
}

int fail(const std::string& what) {
  std::cerr << "FAIL: " << what << "\n";
  return 1;
}

using Wide = __int128;
constexpr std::int64_t HOUR_US = 3'600'000'000;
constexpr std::int64_t DAY_PAID_US = 8 * HOUR_US;  // 09:00-18:00 less an hour's lunch
// A month counts 209 paid hours: won per microsecond is monthly / WAGE_DIVISOR.
constexpr std::int64_t WAGE_DIVISOR = 209 * HOUR_US;

std::string digits_grouped(long long v) {
  const std::string d = std::to_string(v < 0 ? -v : v);
  std::string out = v < 0 ? "-" : "";
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return out;
}

std::string two_digits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// num / den for num >= 0, den > 0, rounded half to even.
long long rounded_half_even(Wide num, Wide den) {
  const Wide q = num / den;
  const Wide twice_rest = 2 * (num % den);
  return static_cast<long long>(twice_rest > den || (twice_rest == den && q % 2 == 1) ? q + 1 : q);
}

// What the card shows at one moment of the usual day (09:00-18:00, lunch
// 12:00-13:00) for a monthly salary of whole won. Money and the percentage
// are exact quotients; the program reckons them in doubles, whose error
// lies far inside one microsecond of paid time, so a figure may be either
// of the values that paid time one microsecond either way gives.
struct Expected {
  std::vector<std::string> exact;  // in the record's order; empty where a range holds
  long long today_lo, today_hi, month_lo, month_hi, pct_lo, pct_hi;
};

Expected expected_at(Moment m, long long monthly) {
  using namespace std::chrono;
  const local_days day = floor<days>(m);
  const std::int64_t t = (m - day).count();
  const weekday wd{day};
  const bool weekend = wd == Saturday || wd == Sunday;
  const year_month_day ymd{day};
  std::int64_t past = 0;
  for (local_days d = local_days{ymd.year() / ymd.month() / 1}; d < day; d += days{1})
    if (weekday{d} != Saturday && weekday{d} != Sunday) ++past;

  const char* status = "휴무일";
  const char* remain_word = nullptr;
  std::int64_t paid = 0, left = 0;
  if (!weekend) {
    if (t < 9 * HOUR_US) {
      status = "출근 전", remain_word = "출근까지 ", left = 9 * HOUR_US - t;
    } else if (t < 12 * HOUR_US) {
      status = "근무 중", remain_word = "퇴근까지 ", left = 18 * HOUR_US - t;
      paid = t - 9 * HOUR_US;
    } else if (t < 13 * HOUR_US) {
      status = "점심시간", remain_word = "복귀까지 ", left = 13 * HOUR_US - t;
      paid = 3 * HOUR_US;
    } else if (t < 18 * HOUR_US) {
      status = "근무 중", remain_word = "퇴근까지 ", left = 18 * HOUR_US - t;
      paid = 3 * HOUR_US + (t - 13 * HOUR_US);
    } else {
      status = "퇴근 완료";
      paid = DAY_PAID_US;
    }
  }
  std::string remain = weekend ? "주말 휴무" : "오늘 근무 종료";
  if (remain_word != nullptr) {
    const std::int64_t s = left / 1'000'000;
    remain = remain_word + (s >= 3600 ? two_digits(s / 3600) + ":" : std::string()) +
             two_digits(s / 60 % 60) + ":" + two_digits(s % 60);
  }
  const std::int64_t month_us = past * DAY_PAID_US + paid;
  const std::int64_t month_minutes = month_us / 60'000'000;
  static const char* const names[] = {"일", "월", "화", "수", "목", "금", "토"};

  Expected e;
  const auto won = [monthly](std::int64_t us) {
    return static_cast<long long>(Wide{us} * monthly / WAGE_DIVISOR);
  };
  constexpr std::int64_t slack = 1;
  e.today_lo = won(paid - slack), e.today_hi = won(paid + slack);
  e.month_lo = won(month_us - slack), e.month_hi = won(month_us + slack);
  e.pct_lo = rounded_half_even(paid - slack, DAY_PAID_US / 100);
  e.pct_hi = rounded_half_even(paid + slack, DAY_PAID_US / 100);
  e.exact = {
      two_digits(t / HOUR_US) + ":" + two_digits(t / 60'000'000 % 60) + ":" +
          two_digits(t / 1'000'000 % 60),
      status,
      "",
      "",
      "",
      std::to_string(month_minutes / 60) + "시간 " + std::to_string(month_minutes % 60) + "분",
      "",
      remain,
      std::to_string(static_cast<unsigned>(ymd.month())) + "월 " +
          std::to_string(static_cast<unsigned>(ymd.day())) + "일(" + names[wd.c_encoding()] + ")",
      "시급 " + digits_grouped(rounded_half_even(monthly, 209)) + "원"};
  return e;
}

// The texts of a figure shown as one of lo..hi, with `prefix` and `suffix`.
bool one_of(const std::string& shown, long long lo, long long hi, const std::string& prefix = "",
            const std::string& suffix = "") {
  for (long long v = lo; v <= hi; ++v)
    if (shown == prefix + digits_grouped(v) + suffix) return true;
  return false;
}

// The monthly salary in whole won, when the settings are the usual day's.
std::optional<long long> usual_monthly_salary(const Config& cfg) {
  const char* times[][2] = {{keys::WORK_START, "09:00"},
                            {keys::WORK_END, "18:00"},
                            {keys::LUNCH_START, "12:00"},
                            {keys::LUNCH_END, "13:00"}};
  for (const auto& [key, text] : times)
    if (cfg.at(key) != text) return std::nullopt;
  const Config& amount = cfg.at(keys::SALARY_AMOUNT);
  if (cfg.at(keys::SALARY_MODE) != "monthly" || !amount.is_number()) return std::nullopt;
  const double won = amount.get<double>();
  if (won < 0 || won > 1e12 || won != static_cast<double>(static_cast<long long>(won)))
    return std::nullopt;
  return static_cast<long long>(won);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " SETTINGS_FILE TEXTS_FILE\n";
    return 2;
  }
  const std::optional<long long> monthly = usual_monthly_salary(load_config(argv[1]));
  if (!monthly) return fail("the settings are not a monthly salary of whole won on the usual day");

  std::ifstream in(argv[2], std::ios::binary);
  std::vector<Line> lines;
  for (std::string raw; std::getline(in, raw);) {
    Line l;
    std::stringstream fields(raw);
    std::getline(fields, l.stamp, '\t');
    for (std::string f; std::getline(fields, f, '\t');) l.texts.push_back(f);
    if (!parse_moment(l.stamp, l.moment) || l.texts.size() != 10)
      return fail("malformed line: " + raw);
    lines.push_back(std::move(l));
  }
  if (lines.size() < 2) return fail("fewer than two lines recorded");

  // Every line: exactly what that moment shows.
  const char* names[] = {"clock", "status",     "today",     "mini", "month",
                         "hours", "percentage", "remaining", "date", "hourly"};
  for (const Line& l : lines) {
    const Expected e = expected_at(l.moment, *monthly);
    const auto differs = [&l, &names](std::size_t i, const std::string& want) {
      return fail(l.stamp + " " + names[i] + ": shown \"" + l.texts[i] + "\", expected " + want);
    };
    for (std::size_t i = 0; i < 10; ++i)
      if (!e.exact[i].empty() && l.texts[i] != e.exact[i]) return differs(i, e.exact[i]);
    const auto range = [](long long lo, long long hi) {
      return digits_grouped(lo) + (lo == hi ? "" : " or " + digits_grouped(hi));
    };
    if (!one_of(l.texts[2], e.today_lo, e.today_hi))
      return differs(2, range(e.today_lo, e.today_hi));
    if (!one_of(l.texts[3], e.today_lo, e.today_hi, "₩"))
      return differs(3, "₩" + range(e.today_lo, e.today_hi));
    if (!one_of(l.texts[4], e.month_lo, e.month_hi))
      return differs(4, range(e.month_lo, e.month_hi));
    if (!one_of(l.texts[6], e.pct_lo, e.pct_hi, "", "%"))
      return differs(6, range(e.pct_lo, e.pct_hi) + "%");
  }

  // The refresh went on all the time: no two lines far apart.
  using std::chrono::minutes;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].moment - lines[i - 1].moment > minutes(120))
      return fail("no refresh recorded between " + lines[i - 1].stamp + " and " + lines[i].stamp);

  // The stretches the run is for, each seen at least once.
  struct Checkpoint {
    const char* what;
    int day;  // of the month; the run covers the 31st to the 3rd
    int from_hour, to_hour;
    int text;  // index of the text that must hold
    const char* shown;
  };
  const Checkpoint checkpoints[] = {
      {"last evening of the month, day over", 31, 20, 24, 1, "퇴근 완료"},
      {"the 1st, a Saturday: weekend", 1, 0, 24, 1, "휴무일"},
      {"the 1st, a Saturday: month total back to 0", 1, 0, 24, 4, "0"},
      {"the 2nd, a Sunday: weekend", 2, 0, 24, 7, "주말 휴무"},
      {"the 3rd, a Monday: working", 3, 9, 12, 1, "근무 중"},
  };
  for (const Checkpoint& c : checkpoints) {
    const Line* seen = nullptr;
    for (const Line& l : lines) {
      const auto day = std::chrono::floor<std::chrono::days>(l.moment);
      const std::chrono::year_month_day ymd{day};
      const auto hour = std::chrono::floor<std::chrono::hours>(l.moment - day).count();
      if (static_cast<int>(static_cast<unsigned>(ymd.day())) == c.day && hour >= c.from_hour &&
          hour < c.to_hour && l.texts[static_cast<std::size_t>(c.text)] == c.shown) {
        seen = &l;
        break;
      }
    }
    if (seen == nullptr) return fail(std::string("never seen: ") + c.what);
    std::cout << "ok: " << c.what << " (" << seen->stamp << ": " << seen->texts[1] << ", today "
              << seen->texts[2] << ", month " << seen->texts[4] << ", " << seen->texts[7] << ")\n";
  }
  // On the Monday morning the month holds only today: the weekend added
  // nothing and October is gone.
  for (const Line& l : lines) {
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(l.moment)};
    if (static_cast<unsigned>(ymd.day()) == 3 && l.texts[1] == "근무 중" &&
        l.texts[4] != l.texts[2])
      return fail(l.stamp + ": month " + l.texts[4] + " is not today's " + l.texts[2]);
  }
  std::cout << "ok: " << lines.size() << " recorded refreshes from " << lines.front().stamp
            << " to " << lines.back().stamp << " show the expected figures\n";
  return 0;
}
