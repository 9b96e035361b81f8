// "HH:MM" texts of any bytes. Checked against a second reading of the rule,
// written differently (split at every colon, then judge each piece), and
// against the fact that a time written back in either common form reads as
// the same time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schedule.h"
#include "fuzz_support.h"

namespace {

using coinlark::fuzz::fail;

constexpr std::string_view kBlanks = " \t\n\v\f\r";

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Blanks, an optional sign, digits, blanks; the value when it is below 100.
std::optional<int> piece_value(std::string_view piece, bool& negative) {
  piece = trimmed(piece);
  negative = false;
  if (!piece.empty() && (piece[0] == '+' || piece[0] == '-')) {
    negative = piece[0] == '-';
    piece.remove_prefix(1);
  }
  if (piece.empty() || piece.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const auto nonzero = piece.find_first_not_of('0');
  const std::string_view significant =
      nonzero == std::string_view::npos ? std::string_view() : piece.substr(nonzero);
  if (significant.size() > 2) return 100;  // out of every range, whatever its size
  int v = 0;
  for (const char c : significant) v = v * 10 + (c - '0');
  return v;
}

std::optional<coinlark::TimeOfDay> reference(std::string_view text) {
  std::vector<std::string_view> pieces;
  text = trimmed(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ':') {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (pieces.size() != 2) return std::nullopt;
  bool neg_h, neg_m;
  const auto h = piece_value(pieces[0], neg_h);
  const auto m = piece_value(pieces[1], neg_m);
  if (!h || !m || *h > 23 || *m > 59 || (neg_h && *h != 0) || (neg_m && *m != 0))
    return std::nullopt;
  return coinlark::TimeOfDay{*h, *m};
}

std::optional<coinlark::TimeOfDay> parsed(std::string_view text) {
  try {
    return coinlark::parse_hhmm(text);
  } catch (const coinlark::InvalidTime&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto got = parsed(text);
  const auto want = reference(text);
  if (got.has_value() != want.has_value()) fail(got ? "accepted" : "refused", text);
  if (!got) return 0;
  if (!(*got == *want)) fail("wrong time", text);

  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", got->hour, got->minute);
  if (parsed(buf) != got) fail("padded form reads differently", buf);
  std::snprintf(buf, sizeof buf, " %d:%d\t", got->hour, got->minute);
  if (parsed(buf) != got) fail("short form reads differently", buf);
  return 0;
}
