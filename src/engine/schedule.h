#pragma once
// The working day's times and the wages derived from the salary.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace coinlark {

inline constexpr int STANDARD_MONTHLY_HOURS = 209;

struct TimeOfDay {
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

class InvalidTime : public std::invalid_argument {
 public:
  InvalidTime() : std::invalid_argument("invalid time") {}
};

// Parses "HH:MM" (see tests for the accepted forms); throws InvalidTime.
TimeOfDay parse_hhmm(std::string_view text);

// "09:05": two digits each, a form parse_hhmm reads back.
std::string hhmm_text(TimeOfDay t);

// Whether the amount is a month's pay or a year's.
enum class SalaryMode { monthly, annual };

// The salary and the four times, typed and checked. The member defaults are
// the settings a fresh start runs on, written here once: the settings
// file's defaults are made from them.
struct PayInputs {
  SalaryMode salary_mode = SalaryMode::monthly;
  double salary_amount = 0.0;
  TimeOfDay work_start{9, 0};
  TimeOfDay work_end{18, 0};
  TimeOfDay lunch_start{12, 0};
  TimeOfDay lunch_end{13, 0};
};

// Everything derived from the settings: the times as given and the wages.
struct Schedule {
  TimeOfDay WORK_START;
  TimeOfDay WORK_END;
  TimeOfDay LUNCH_START;
  TimeOfDay LUNCH_END;
  double HOURLY = 0.0;
  double PER_SECOND = 0.0;
  double DAILY_WAGE_FULL = 0.0;
  std::int64_t WORK_SECONDS = 0;  // may be zero or negative
};

Schedule derive_schedule(const PayInputs& in) noexcept;

// The largest salary either way, per month or per year: 1,000조 won, beyond
// any pay. Past it the card's figures would need a font too small to read to
// be shown whole, so larger amounts are refused like unusable ones.
inline constexpr double MAX_SALARY_AMOUNT = 1e15;

// False for amounts beyond MAX_SALARY_AMOUNT (and for NaN).
constexpr bool amount_in_range(double amount) noexcept {
  return amount <= MAX_SALARY_AMOUNT && amount >= -MAX_SALARY_AMOUNT;
}

// True when every figure built from this schedule (today, the month, the
// caption) stays finite for any moment of any month.
bool figures_finite(const Schedule& s) noexcept;

}  // namespace coinlark
