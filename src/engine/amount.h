#pragma once
#include <optional>
#include <string_view>

namespace coinlark {

// Reads a salary typed by the user: blanks around it, an optional sign,
// digits with an optional point and fraction (".5" and "5." both count) and
// an optional exponent. Grouping commas, inner blanks, units, the words
// inf/nan and numbers that overflow a double are refused, since a salary
// that is not finite cannot produce a single figure.
std::optional<double> parse_amount(std::string_view text);

}  // namespace coinlark
