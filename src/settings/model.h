#pragma once
// The rules for the settings' six values, in one place for the file read at
// start-up and for what the user types into the settings window: which
// values are usable, the typed values the engine takes, and how typed input
// becomes the next record.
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

// Every value of the six that no figure can be built from, in the keys'
// order: a time that is not a text in "HH:MM" form, an amount that is not a
// number, beyond MAX_SALARY_AMOUNT either way or so large that a figure
// would overflow, and any of them the reader kept as the file's text (a
// number beyond a double, a string with half a surrogate pair). An empty
// list means the record can be used as it is.
std::vector<Problem> validate(const Config& cfg);

// The keys of `problems`.
std::vector<std::string> keys_of(const std::vector<Problem>& problems);

// Replaces each named key's value by its default, keeping its place.
void reset_to_defaults(Config& cfg, const std::vector<std::string>& keys);

// The salary and times as the engine takes them. A mode that is not a text
// counts as monthly. Throws std::invalid_argument when the amount is not a
// number or a time is not a text.
PayInputs pay_inputs(const Config& cfg);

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
  std::vector<Problem> problems;  // otherwise what is wrong, in the window's order
};

// `current` with `entries` put in: the amount read as a number (see
// parse_amount), the times kept as typed. Refused, with every wrong field,
// when the amount does not read as a number or any value is unusable.
Applied apply_entries(const Config& current, const Entries& entries);

}  // namespace coinlark
