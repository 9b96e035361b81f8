#include "settings/model.h"

#include <cmath>
#include <stdexcept>

#include "engine/amount.h"
#include "engine/texts.h"

namespace coinlark {
namespace {

bool time_usable(const Config& v) {
  if (!v.is_string()) return false;
  try {
    parse_hhmm(v.get_ref<const std::string&>());
    return true;
  } catch (const InvalidTime&) {
    return false;
  }
}

const Config& value_of(const Config& cfg, const char* key) {
  static const Config missing;
  return cfg.contains(key) ? cfg.at(key) : missing;
}

std::string text_of(const Config& v) {
  return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace

std::vector<Problem> validate(const Config& cfg) {
  std::vector<Problem> bad;
  // A mode of another kind counts as monthly, but one the reader could only
  // keep as the file's text is not what the user meant by it either.
  if (is_kept_text(value_of(cfg, keys::SALARY_MODE)))
    bad.push_back({keys::SALARY_MODE, "not a text the file could hold"});

  const Config& amount = value_of(cfg, keys::SALARY_AMOUNT);
  std::optional<std::string> amount_why;
  if (!amount.is_number())
    amount_why = "not a number";
  else if (!amount_in_range(amount.get<double>()))
    amount_why = "beyond the largest salary";

  std::vector<std::string> bad_times;
  for (const char* key : keys::TIMES)
    if (!time_usable(value_of(cfg, key))) bad_times.emplace_back(key);

  if (!amount_why) {
    // Judge the size of the amount against the schedule it will be used
    // with; where a time is unusable its default takes its place.
    Config probe = cfg;
    reset_to_defaults(probe, bad_times);
    try {
      if (!figures_finite(derive_schedule(pay_inputs(probe))))
        amount_why = "too large for the figures";
    } catch (const std::exception&) {
      amount_why = "not a number";
    }
  }
  if (amount_why) bad.push_back({keys::SALARY_AMOUNT, *amount_why});
  for (const auto& key : bad_times) bad.push_back({key, "not a time in HH:MM form"});
  return bad;
}

std::vector<std::string> keys_of(const std::vector<Problem>& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems) out.push_back(p.key);
  return out;
}

void reset_to_defaults(Config& cfg, const std::vector<std::string>& keys) {
  for (const auto& key : keys) cfg[key] = DEFAULT_CONFIG.at(key);
}

PayInputs pay_inputs(const Config& cfg) {
  PayInputs in;
  in.salary_mode = text_of(cfg.at(keys::SALARY_MODE));
  const Config& amount = cfg.at(keys::SALARY_AMOUNT);
  if (!amount.is_number()) throw std::invalid_argument("salary_amount is not a number");
  in.salary_amount = amount.get<double>();
  std::string* fields[] = {&in.work_start, &in.work_end, &in.lunch_start, &in.lunch_end};
  for (std::size_t i = 0; i < 4; ++i) {
    const Config& v = cfg.at(keys::TIMES[i]);
    if (!v.is_string()) throw InvalidTime();
    *fields[i] = v.get<std::string>();
  }
  return in;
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
  for (Problem& p : validate(next)) {
    if (p.key == keys::SALARY_AMOUNT && !amount) p.why = "not a number in plain digits";
    // The mode comes from the buttons; only the typed fields can be wrong.
    if (p.key != keys::SALARY_MODE) out.problems.push_back(std::move(p));
  }
  if (out.problems.empty()) out.next = std::move(next);
  return out;
}

}  // namespace coinlark
