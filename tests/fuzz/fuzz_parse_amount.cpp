// The settings window's amount field, any bytes. The grammar is checked with
// a regular expression and the value with the C library's strtod: a text is
// taken exactly when it is a plain decimal number whose value is finite, and
// then as strtod's value to the last bit (an underflow reads as a zero of
// the same sign, as strtod gives it).
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "engine/amount.h"
#include "fuzz_support.h"

using coinlark::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A field longer than this is not typed by hand, and the regular
  // expression's recursion grows with the length.
  if (size > 256) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> got = coinlark::parse_amount(text);

  static const std::regex number(
      R"(^[ \t\n\v\f\r]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)[ \t\n\v\f\r]*$)");
  std::smatch m;
  // The NUL byte ends a C string; such a text must never be taken.
  const bool shaped = text.find('\0') == std::string::npos && std::regex_match(text, m, number);
  std::optional<double> want;
  if (shaped) {
    const std::string core = m[1].str();
    errno = 0;
    const double v = std::strtod(core.c_str(), nullptr);
    if (std::isfinite(v)) want = v;
  }
  if (got.has_value() != want.has_value()) fail(got ? "accepted" : "refused", text);
  if (got && std::memcmp(&*got, &*want, sizeof(double)) != 0) fail("wrong value", text);
  if (got && !std::isfinite(*got)) fail("non-finite amount", text);
  return 0;
}
