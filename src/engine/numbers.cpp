#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace coinlark {

double round_half_even(double v) noexcept {
  // The default floating-point environment rounds to nearest with ties to
  // even, which is exactly the rule every shown figure follows.
  return std::nearbyint(v);
}

std::string plain_whole(double integral) {
  if (!std::isfinite(integral)) return "-";
  // Callers pass whole values; dropping a stray fraction keeps the text a
  // whole number instead of letting to_chars round it.
  double v = std::trunc(integral);
  if (v == 0.0) v = 0.0;  // turns -0 into +0
  // The largest finite double has 309 digits; a sign makes 310.
  char buf[320];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
  if (res.ec != std::errc{}) return "-";
  return std::string(buf, res.ptr);
}

std::string grouped(double integral) {
  const std::string digits = plain_whole(integral);
  if (digits == "-") return digits;
  const std::size_t lead = digits.front() == '-' ? 1 : 0;
  const std::size_t n = digits.size() - lead;
  std::string out;
  out.reserve(digits.size() + n / 3);
  out.append(digits, 0, lead);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[lead + i]);
  }
  return out;
}

std::string colon_fields(std::initializer_list<long long> fields) {
  // Written by hand rather than through printf: the clock's text is made at
  // every refresh of the card.
  std::string out;
  out.reserve(fields.size() * 3);
  for (const long long field : fields) {
    if (!out.empty()) out.push_back(':');
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, field);
    if (res.ptr - buf < 2) out.push_back('0');
    out.append(buf, res.ptr);
  }
  return out;
}

}  // namespace coinlark
