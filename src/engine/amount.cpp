#include "engine/amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/text_scan.h"

namespace coinlark {
namespace {

using detail::is_digit;

// True when `s` is exactly: sign? (digits '.'? digits? | '.' digits) exponent?
bool well_formed(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < n && is_digit(s[i])) ++i, ++int_digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && is_digit(s[i])) ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < n && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == n;
}

// Power of ten of the leading significant digit of a well-formed number
// whose value is not zero (only asked about numbers out of double's range).
long decimal_exponent(std::string_view s) {
  std::size_t i = (s.front() == '-' || s.front() == '+') ? 1 : 0;
  long lead = 0;  // position of the first significant digit relative to the point
  bool seen_point = false, found = false;
  long int_len = 0, frac_zeros = 0;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      seen_point = true;
      continue;
    }
    if (!found && s[i] == '0') {
      if (seen_point) ++frac_zeros;
      continue;
    }
    if (!found) {
      found = true;
      lead = seen_point ? -(frac_zeros + 1) : 0;
    }
    if (!seen_point) ++int_len;
  }
  if (found && lead == 0) lead = int_len - 1;
  long exp = 0;
  if (i < s.size()) {
    ++i;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
    for (; i < s.size(); ++i) exp = std::min(exp * 10 + (s[i] - '0'), 1'000'000L);
    if (neg) exp = -exp;
  }
  return lead + exp;
}

}  // namespace

std::optional<double> parse_amount(std::string_view text) {
  text = detail::trim(text);
  if (!well_formed(text)) return std::nullopt;

  // from_chars takes no leading '+'.
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (end != digits.data() + digits.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Underflow to zero is a perfectly good (tiny) amount; overflow is not.
    if (decimal_exponent(digits) < 0) return digits.front() == '-' ? -0.0 : 0.0;
    return std::nullopt;
  }
  if (ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace coinlark
