#include "settings/model.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "engine/amount.h"
#include "engine/texts.h"

namespace coinlark {
namespace {

const Config& value_of(const Config& cfg, const char* key) {
  static const Config missing;
  return cfg.contains(key) ? cfg.at(key) : missing;
}

std::string text_of(const Config& v) {
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::optional<TimeOfDay> time_of(const Config& v) {
  if (!v.is_string()) return std::nullopt;
  try {
    return parse_hhmm(v.get_ref<const std::string&>());
  } catch (const InvalidTime&) {
    return std::nullopt;
  }
}

}  // namespace

CheckedSettings check_settings(const Config& cfg) {
  CheckedSettings out;
  PayInputs& pay = out.pay;
  const Config& mode = value_of(cfg, keys::SALARY_MODE);
  // A mode of another kind counts as monthly, but one the reader could only
  // keep as the file's text is not what the user meant by it either.
  if (is_kept_text(mode))
    out.problems.push_back({keys::SALARY_MODE, "not a text the file could hold"});
  else if (mode.is_string())
    pay.salary_mode =
        salary_mode_named(mode.get_ref<const std::string&>()).value_or(SalaryMode::monthly);

  // The times first: the amount is judged against the schedule it will be
  // used with, where an unusable time has its default in its place.
  TimeOfDay* const times[] = {&pay.work_start, &pay.work_end, &pay.lunch_start, &pay.lunch_end};
  std::vector<const char*> bad_times;
  for (std::size_t i = 0; i < std::size(keys::TIMES); ++i) {
    if (const auto t = time_of(value_of(cfg, keys::TIMES[i])))
      *times[i] = *t;
    else
      bad_times.push_back(keys::TIMES[i]);
  }

  const Config& amount = value_of(cfg, keys::SALARY_AMOUNT);
  const char* amount_why = nullptr;
  if (!amount.is_number()) {
    amount_why = "not a number";
  } else if (!amount_in_range(amount.get<double>())) {
    amount_why = "beyond the largest salary";
  } else {
    PayInputs probe = pay;
    probe.salary_amount = amount.get<double>();
    if (figures_finite(derive_schedule(probe)))
      pay.salary_amount = probe.salary_amount;
    else
      amount_why = "too large for the figures";
  }
  if (amount_why) out.problems.push_back({keys::SALARY_AMOUNT, amount_why});
  for (const char* key : bad_times) out.problems.push_back({key, "not a time in HH:MM form"});
  return out;
}

std::vector<Problem> validate(const Config& cfg) { return check_settings(cfg).problems; }

std::vector<std::string> keys_of(const std::vector<Problem>& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems) out.push_back(p.key);
  return out;
}

void reset_to_defaults(Config& cfg, const std::vector<std::string>& keys) {
  for (const auto& key : keys) cfg[key] = DEFAULT_CONFIG.at(key);
}

Entries entries_of(const Config& cfg) {
  Entries e;
  e.salary_mode = text_of(value_of(cfg, keys::SALARY_MODE));
  const Config& amount = value_of(cfg, keys::SALARY_AMOUNT);
  if (amount.is_number_integer() || amount.is_number_unsigned())
    e.amount = amount.dump();
  else if (amount.is_number())
    e.amount = plain_whole(std::trunc(amount.get<double>()));
  for (std::size_t i = 0; i < e.times.size(); ++i)
    e.times[i] = text_of(value_of(cfg, keys::TIMES[i]));
  return e;
}

Applied apply_entries(const Config& current, const Entries& entries) {
  Config next = current;
  // A stored mode the buttons cannot show stays as it was unless one is picked.
  if (!entries.salary_mode.empty()) next[keys::SALARY_MODE] = entries.salary_mode;
  const std::optional<double> amount = parse_amount(entries.amount);
  // A text that does not read as a number stands in the record for now, so
  // that it is judged with the rest; it is never stored.
  if (amount)
    next[keys::SALARY_AMOUNT] = *amount;
  else
    next[keys::SALARY_AMOUNT] = entries.amount;
  for (std::size_t i = 0; i < entries.times.size(); ++i) next[keys::TIMES[i]] = entries.times[i];

  Applied out;
  CheckedSettings checked = check_settings(next);
  for (Problem& p : checked.problems) {
    if (p.key == keys::SALARY_AMOUNT && !amount) p.why = "not a number in plain digits";
    // The mode comes from the buttons; only the typed fields can be wrong.
    if (p.key != keys::SALARY_MODE) out.problems.push_back(std::move(p));
  }
  if (out.problems.empty()) {
    out.next = std::move(next);
    out.pay = checked.pay;
  }
  return out;
}

}  // namespace coinlark
