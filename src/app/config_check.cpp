#include "app/config_check.h"

#include <stdexcept>

namespace coinlark {
namespace {

constexpr const char* TIME_KEYS[] = {"work_start", "work_end", "lunch_start", "lunch_end"};

bool time_usable(const Config& v) {
  if (!v.is_string()) return false;
  try {
    parse_hhmm(v.get_ref<const std::string&>());
    return true;
  } catch (const InvalidTime&) {
    return false;
  }
}

}  // namespace

std::vector<std::string> unusable_keys(const Config& cfg) {
  std::vector<std::string> bad;
  // A mode of another kind counts as monthly, but one the reader could only
  // keep as the file's text is not what the user meant by it either.
  if (cfg.contains("salary_mode") && is_kept_text(cfg.at("salary_mode")))
    bad.emplace_back("salary_mode");
  for (const char* key : TIME_KEYS)
    if (!time_usable(cfg.contains(key) ? cfg.at(key) : Config())) bad.emplace_back(key);

  const Config amount = cfg.contains("salary_amount") ? cfg.at("salary_amount") : Config();
  bool amount_ok = amount.is_number() && amount_in_range(amount.get<double>());
  if (amount_ok) {
    // Judge the size of the amount against the schedule it will be used
    // with; where a time is unusable its default takes its place.
    Config probe = cfg;
    reset_to_defaults(probe, bad);
    try {
      amount_ok = figures_finite(derive_schedule(pay_inputs(probe)));
    } catch (const std::exception&) {
      amount_ok = false;
    }
  }
  if (!amount_ok) bad.emplace_back("salary_amount");
  return bad;
}

void reset_to_defaults(Config& cfg, const std::vector<std::string>& keys) {
  for (const auto& key : keys) cfg[key] = DEFAULT_CONFIG.at(key);
}

PayInputs pay_inputs(const Config& cfg) {
  PayInputs in;
  const Config& mode = cfg.at("salary_mode");
  in.salary_mode = mode.is_string() ? mode.get<std::string>() : std::string();
  const Config& amount = cfg.at("salary_amount");
  if (!amount.is_number()) throw std::invalid_argument("salary_amount is not a number");
  in.salary_amount = amount.get<double>();
  std::string* fields[] = {&in.work_start, &in.work_end, &in.lunch_start, &in.lunch_end};
  for (std::size_t i = 0; i < 4; ++i) {
    const Config& v = cfg.at(TIME_KEYS[i]);
    if (!v.is_string()) throw InvalidTime();
    *fields[i] = v.get<std::string>();
  }
  return in;
}

}  // namespace coinlark
