// The settings' value rules, as start-up and the settings window use them.
#include "settings/model.h"

#include <gtest/gtest.h>

#include <iterator>

namespace coinlark {
namespace {

// Checks how settings records are judged, typed for use, shown as text and taken back from typed
// entries. Most cases start from this helper, which lays the members of a JSON object over a copy
// of the defaults, so a case spells out just the values it is about. Nothing is checked on the way
// in: a wrong kind such as null or a number for a time reaches the code under test as written, and
// unknown keys are carried along.
Config record(const std::string& json) {
  Config c = DEFAULT_CONFIG;
  const Config given = Config::parse(json);
  for (const auto& [k, v] : given.items()) c[k] = v;
  return c;
}

// The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation. An empty key list means the record has nothing wrong.
struct ValidateCase {
  const char* name;
  std::string json;
  std::vector<std::string> keys;
};

class Validate : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(Validate, FindsEveryUnusableValue) {
  // Whole lists are compared, so a missing key, an extra one or a different order fails.
  EXPECT_EQ(keys_of(validate(record(GetParam().json))), GetParam().keys);
}

// The amount's limit applies to its size whatever the sign: -1e15 passes and 1.5e15 does not. A
// time must be text, so the number 1200 is refused, while "9:5" needs no leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Records, Validate,
    ::testing::Values(
        ValidateCase{"Defaults", "{}", {}},
        ValidateCase{"Ordinary", R"({"salary_amount": 3000000.0, "work_start": "9:5"})", {}},
        ValidateCase{"LargestSalary", R"({"salary_amount": -1e15})", {}},
        ValidateCase{"BeyondTheLargest", R"({"salary_amount": 1.5e15})", {"salary_amount"}},
        ValidateCase{"AmountAText", R"({"salary_amount": "3000000"})", {"salary_amount"}},
        ValidateCase{"TimeNotHHMM",
                     R"({"work_end": "6pm", "lunch_start": 1200})",
                     {"work_end", "lunch_start"}},
        // Both wrong: the amount is judged against the default times.
        ValidateCase{"AmountAndTime",
                     R"({"salary_amount": null, "work_start": "24:00"})",
                     {"salary_amount", "work_start"}},
        ValidateCase{"UnknownModeIsMonthly", R"({"salary_mode": "weekly"})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Validate, SaysWhy) {
  const auto problems = validate(record(R"({"salary_amount": 2e15, "lunch_end": "x"})"));
  // Stops here on a wrong count, since the lines below index the list.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].why, "beyond the largest salary");
  EXPECT_EQ(problems[1].why, "not a time in HH:MM form");
}

TEST(CheckSettings, TypesEveryValue) {
  // The amount is a whole number in the JSON yet comes out as a double, and the blanks in " 9 : 5"
  // do not keep it from reading as 09:05.
  const CheckedSettings c = check_settings(record(
      R"({"salary_mode": "annual", "salary_amount": 42000000, "work_start": " 9 : 5",
          "work_end": "18:30", "lunch_start": "11:45", "lunch_end": "12:40"})"));
  EXPECT_TRUE(c.problems.empty());
  EXPECT_EQ(c.pay.salary_mode, SalaryMode::annual);
  EXPECT_EQ(c.pay.salary_amount, 42'000'000.0);
  EXPECT_EQ(c.pay.work_start, (TimeOfDay{9, 5}));
  EXPECT_EQ(c.pay.work_end, (TimeOfDay{18, 30}));
  EXPECT_EQ(c.pay.lunch_start, (TimeOfDay{11, 45}));
  EXPECT_EQ(c.pay.lunch_end, (TimeOfDay{12, 40}));
}

TEST(CheckSettings, AnyModeButAnnualIsMonthly) {
  // The match is exact, so a capital or a stray blank is enough to give monthly, without a problem
  // being reported.
  for (const char* mode : {"monthly", "Annual", "annual ", " annual", "ANNUAL", "yearly", ""}) {
    Config cfg = record(R"({"salary_amount": 3000000})");
    cfg["salary_mode"] = mode;
    const CheckedSettings c = check_settings(cfg);
    EXPECT_TRUE(c.problems.empty()) << '"' << mode << '"';
    EXPECT_EQ(c.pay.salary_mode, SalaryMode::monthly) << '"' << mode << '"';
  }
  EXPECT_EQ(check_settings(record(R"({"salary_mode": 12})")).pay.salary_mode, SalaryMode::monthly);
}

TEST(CheckSettings, AnUnusableValueRunsOnItsDefault) {
  const PayInputs defaults;
  // Must stay in the order of keys::TIMES, because one index picks both the key and the member.
  TimeOfDay PayInputs::*const fields[] = {&PayInputs::work_start, &PayInputs::work_end,
                                          &PayInputs::lunch_start, &PayInputs::lunch_end};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    // Each time here differs from its default; otherwise the EXPECT_NE below could not tell a kept
    // value from a fallback.
    Config cfg = record(
        R"({"salary_amount": 1000, "work_start": "08:10", "work_end": "17:20",
            "lunch_start": "11:30", "lunch_end": "12:50"})");
    cfg[keys::TIMES[i]] = "24:00";
    const CheckedSettings c = check_settings(cfg);
    EXPECT_EQ(keys_of(c.problems), std::vector<std::string>{keys::TIMES[i]});
    for (std::size_t j = 0; j < std::size(fields); ++j) {
      // With i = 1 only work_end may equal its default; the other three must still hold the
      // record's times.
      if (j == i)
        EXPECT_EQ(c.pay.*fields[j], defaults.*fields[j]) << keys::TIMES[j];
      else
        EXPECT_NE(c.pay.*fields[j], defaults.*fields[j]) << keys::TIMES[j];
    }
    EXPECT_EQ(c.pay.salary_amount, 1000.0);
  }
  const CheckedSettings amount = check_settings(record(R"({"salary_amount": 2e15})"));
  EXPECT_EQ(keys_of(amount.problems), std::vector<std::string>{"salary_amount"});
  EXPECT_EQ(amount.pay.salary_amount, defaults.salary_amount);
}

TEST(Entries, ShowTheStoredValues) {
  // The fraction is cut off, not rounded (3000000.7 shows as 3000000), and the time is shown as
  // stored, not padded to 09:05.
  const Entries e = entries_of(record(R"({"salary_amount": 3000000.7, "work_start": "9:5"})"));
  EXPECT_EQ(e.amount, "3000000");
  EXPECT_EQ(e.salary_mode, "monthly");
  EXPECT_EQ(e.times[0], "9:5");
  EXPECT_EQ(entries_of(record(R"({"salary_amount": -5})")).amount, "-5");
}

// Everything but the amount is valid by default, so a case that passes only an amount can fail on
// nothing else.
Entries typed(std::string amount,
              std::array<std::string, 4> times = {"09:00", "18:00", "12:00", "13:00"}) {
  return Entries{"annual", std::move(amount), std::move(times)};
}

TEST(ApplyEntries, StoresTheNumberAndTheTimesAsTyped) {
  const Applied a =
      apply_entries(DEFAULT_CONFIG, typed("2.5e6", {"9 : 05", "18:00", "12:00", "13:00"}));
  ASSERT_TRUE(a.next);
  EXPECT_TRUE(a.problems.empty());
  EXPECT_EQ((*a.next)["salary_mode"], "annual");
  // The kind is checked apart from the value because a whole number 2500000 would compare equal
  // too.
  EXPECT_TRUE((*a.next)["salary_amount"].is_number_float());
  EXPECT_EQ((*a.next)["salary_amount"].get<double>(), 2500000.0);
  EXPECT_EQ((*a.next)["work_start"], "9 : 05");
  // The values put in force with it, read from the same entries.
  EXPECT_EQ(a.pay.salary_mode, SalaryMode::annual);
  EXPECT_EQ(a.pay.salary_amount, 2500000.0);
  EXPECT_EQ(a.pay.work_start, (TimeOfDay{9, 5}));
}

TEST(ApplyEntries, RefusesWithEveryWrongField) {
  const Config before = record(R"({"salary_amount": 1, "note": "kept"})");
  // "2e15" is a readable number refused for its size. In the last case lunch ends before it
  // starts, yet only the amount is reported, since each time is well formed by itself.
  const struct {
    Entries entries;
    std::vector<std::string> keys;
  } cases[] = {
      {typed("3,000,000"), {"salary_amount"}},
      {typed(""), {"salary_amount"}},
      {typed("2e15"), {"salary_amount"}},
      {typed("1", {"09:00", "9", "12:00", ""}), {"work_end", "lunch_end"}},
      {typed("1e308", {"00:00", "23:59", "23:59", "00:00"}), {"salary_amount"}},
  };
  for (const auto& c : cases) {
    const Applied a = apply_entries(before, c.entries);
    // A single wrong field is enough to leave no record to store.
    EXPECT_FALSE(a.next) << c.entries.amount;
    EXPECT_EQ(keys_of(a.problems), c.keys) << c.entries.amount;
  }
  EXPECT_EQ(apply_entries(before, typed("3,000,000")).problems[0].why,
            "not a number in plain digits");
}

TEST(ApplyEntries, NoModeChosenKeepsTheStoredOneAndExtraKeys) {
  const Config before = record(R"({"salary_mode": "weekly", "note": [1, 2]})");
  Entries e = typed("1");
  // An empty mode stands for no choice made. The stored "weekly" must then survive as it is,
  // though it is paid as monthly.
  e.salary_mode.clear();
  const Applied a = apply_entries(before, e);
  ASSERT_TRUE(a.next);
  EXPECT_EQ((*a.next)["salary_mode"], "weekly");
  EXPECT_EQ((*a.next)["note"], Config::parse("[1, 2]"));
}

}  // namespace
}  // namespace coinlark
