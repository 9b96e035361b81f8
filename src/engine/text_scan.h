#pragma once
// Character tests shared by the parsers of typed-in fields (times, the
// amount). Internal to the engine. Written out rather than taken from
// <cctype>, whose answers follow the locale the program runs in.
#include <string_view>

namespace coinlark::detail {

constexpr bool is_blank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// `s` without blanks at either end.
constexpr std::string_view trim(std::string_view s) noexcept {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace coinlark::detail
