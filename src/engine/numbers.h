#pragma once
// Rounding rules and the text forms of whole numbers shared by every figure.
#include <initializer_list>
#include <string>

namespace coinlark {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
double round_half_even(double v) noexcept;

// Decimal digits of an integral double, exact for any finite magnitude
// (1e20 -> "100000000000000000000"); -0 is written "0" and a stray fraction
// is dropped toward zero. Non-finite values give "-" so a broken figure can
// never produce undefined behaviour.
std::string plain_whole(double integral);

// Same digits with "," between groups of three ("-1,234,567").
std::string grouped(double integral);

// Non-negative fields joined by ":", each at least two digits ({4, 5, 60}
// -> "04:05:60", {123, 7} -> "123:07"): the clock's and the countdown's form.
std::string colon_fields(std::initializer_list<long long> fields);

}  // namespace coinlark
