#pragma once
// The rules for the settings' six values, in one place for the file read at
// start-up and for what the user types into the settings window: which
// values are usable, the typed values the engine takes, and how typed input
// becomes the next record. The record (Config) is the file's form; each
// record that comes in is checked and typed here once, and the program
// works on the typed values.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/schedule.h"
#include "settings/config.h"

namespace coinlark {

// One value that cannot be used, and why.
struct Problem {
  std::string key;  // one of keys::
  std::string why;
};

// A record read once: every value of the six checked and typed.
struct CheckedSettings {
  // What the engine takes, each value that cannot be used replaced by its
  // default. A mode that is neither "monthly" nor "annual" is monthly.
  PayInputs pay;
  // Every value of the six that no figure can be built from, in the keys'
  // order: a time that is not a text in "HH:MM" form, an amount that is not
  // a number, beyond MAX_SALARY_AMOUNT either way or so large that a figure
  // would overflow, and any of them the reader kept as the file's text (a
  // number beyond a double, a string with half a surrogate pair). Empty when
  // the record can be used as it is.
  std::vector<Problem> problems;
};

CheckedSettings check_settings(const Config& cfg);

// check_settings(cfg).problems.
std::vector<Problem> validate(const Config& cfg);

// The keys of `problems`.
std::vector<std::string> keys_of(const std::vector<Problem>& problems);

// Replaces each named key's value by its default, keeping its place.
void reset_to_defaults(Config& cfg, const std::vector<std::string>& keys);

// What the settings window holds: the texts as typed, blanks around them
// already dropped, and the chosen mode (empty when none is chosen, which
// keeps the stored one).
struct Entries {
  std::string salary_mode;
  std::string amount;
  std::array<std::string, 4> times;  // in keys::TIMES order
};

// The window's first contents for `cfg`: the amount truncated to a whole
// number in plain digits, the stored times and mode as they are (empty for
// a value that is not a text).
Entries entries_of(const Config& cfg);

struct Applied {
  std::optional<Config> next;     // the record to store, when usable
  PayInputs pay;                  // and its values, typed
  std::vector<Problem> problems;  // otherwise what is wrong, in the window's order
};

// `current` with `entries` put in: the amount read as a number (see
// parse_amount), the times kept as typed. Refused, with every wrong field,
// when the amount does not read as a number or any value is unusable.
Applied apply_entries(const Config& current, const Entries& entries);

}  // namespace coinlark
