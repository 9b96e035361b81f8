// The settings file's reader: nlohmann-json parses, after one pass over the
// text that finds the values it would refuse although the text is valid JSON
// (an overflowing number, a string with half a surrogate pair) or would
// change (a whole number beyond 64 bits, which it turns into a real). Those
// values are handed to the parser as harmless stand-ins and put back into
// the record as their own text, so a file holding one still loads, its other
// keys intact, and a save writes the value back as it was.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "settings/config.h"

namespace coinlark {

namespace {

// Marks a binary value as text kept from the file. JSON text never gives a
// binary value, so such a value cannot be mistaken for anything the file
// said.
constexpr std::uint8_t KEPT_TEXT_SUBTYPE = 0x4A;

Config kept_text(std::string_view text) {
  return Config::binary(Config::binary_t::container_type(text.begin(), text.end()),
                        KEPT_TEXT_SUBTYPE);
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_number_char(char c) {
  return is_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape at `at`, or -1.
long escape_at(std::string_view s, std::size_t at) {
  if (at > s.size() || s.size() - at < 6 || s[at] != '\\' || s[at + 1] != 'u') return -1;
  long v = 0;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    const int h = hex_value(s[k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, the whole of `s`.
bool is_json_number(std::string_view s) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    return i > from;
  };
  if (i < s.size() && s[i] == '-') ++i;
  if (i < s.size() && s[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < s.size() && s[i] == '.' && (++i, !digits())) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == s.size();
}

// True when the number token is valid JSON whose value nlohmann cannot hold
// as written: beyond a double's range (it refuses the file), or a whole
// number beyond 64 bits (it would turn it into a real and lose digits).
bool number_needs_its_text(std::string_view token) {
  // A whole number needs 20 characters to leave 64 bits, a real an exponent
  // or 309 digits to leave a double: most numbers are settled here.
  const auto has = [token](char c) {
    return std::memchr(token.data(), c, token.size()) != nullptr;
  };
  const bool exponent = has('e') || has('E');
  const bool whole = !exponent && !has('.');
  if (whole ? token.size() < 20 : !exponent && token.size() < 309) return false;
  if (!is_json_number(token)) return false;  // refused by the parser in place
  if (whole) {
    const char* const end = token.data() + token.size();
    std::int64_t negative = 0;
    std::uint64_t positive = 0;
    const auto res = token.front() == '-' ? std::from_chars(token.data(), end, negative)
                                          : std::from_chars(token.data(), end, positive);
    return res.ec != std::errc{};
  }
  // Out of range is either past a double's largest value, which the parser
  // refuses, or below its smallest, which it takes as zero; only the rare
  // number that is one of the two is parsed to tell which.
  double value = 0.0;
  if (std::from_chars(token.data(), token.data() + token.size(), value).ec !=
      std::errc::result_out_of_range)
    return false;
  return Config::parse(token, nullptr, /*allow_exceptions=*/false).is_discarded();
}

// Index of the first `c` in s[from, to), or `to`.
std::size_t next_of(char c, std::string_view s, std::size_t from, std::size_t to) {
  const void* at = std::memchr(s.data() + from, c, to - from);
  return at == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(at) - s.data());
}

struct Scan {
  std::string text;                         // what the parser reads
  std::map<std::size_t, std::string> kept;  // scalar ordinal -> its own text
};

// Walks the tokens the way a JSON lexer does, counting the scalars (member
// names, strings, numbers, literals) in the order the parser reports them.
// Only a valid text is parsed in the end, and in a valid text each counted
// token is exactly one scalar, so the ordinals match. A stand-in is valid
// JSON in the place of a valid token, so it never makes an invalid text
// valid.
Scan scan(std::string_view in) {
  Scan out;
  std::size_t ordinal = 0;
  std::size_t copied = 0;  // in[0, copied) is in out.text already
  const auto replace = [&](std::size_t from, std::size_t to, std::string_view stand_in) {
    out.text.append(in.substr(copied, from - copied));
    out.text.append(stand_in);
    out.kept.emplace(ordinal, std::string(in.substr(from, to - from)));
    copied = to;
  };
  std::size_t i = 0;
  while (i < in.size()) {
    const char c = in[i];
    if (c == '"') {
      // Up to the closing quote, noting escapes of half a surrogate pair.
      std::vector<std::size_t> lone;
      std::size_t j = i + 1;
      while (j < in.size() && in[j] != '"') {
        if (in[j] != '\\') {
          // Straight to the next quote or backslash: most strings have no
          // escape at all.
          j = next_of('\\', in, j, next_of('"', in, j, in.size()));
          continue;
        }
        const long unit = escape_at(in, j);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          const long next = escape_at(in, j + 6);
          if (next >= 0xDC00 && next <= 0xDFFF) {
            j += 12;
            continue;
          }
          lone.push_back(j);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          lone.push_back(j);
        }
        j = std::min(j + (unit >= 0 ? 6 : 2), in.size());
      }
      const std::size_t end = std::min(j + 1, in.size());
      std::size_t after = end;
      while (after < in.size() && is_json_space(in[after])) ++after;
      const bool is_name = after < in.size() && in[after] == ':';
      // A member name cannot be a kept text: the record's names are plain
      // strings. Such a file stays unreadable.
      if (!lone.empty() && !is_name) {
        // Escape for escape, so anything else wrong with the string is left
        // for the parser to refuse.
        std::string stand_in(in.substr(i, end - i));
        for (const std::size_t at : lone) stand_in.replace(at - i, 6, "\\ufffd");
        replace(i, end, stand_in);
      }
      ++ordinal;
      i = end;
    } else if (c == '-' || is_digit(c)) {
      std::size_t j = i;
      while (j < in.size() && is_number_char(in[j])) ++j;
      if (number_needs_its_text(in.substr(i, j - i))) replace(i, j, "0");
      ++ordinal;
      i = j;
    } else if (is_letter(c)) {
      while (i < in.size() && is_letter(in[i])) ++i;
      ++ordinal;
    } else {
      ++i;
    }
  }
  if (out.kept.empty()) {
    out.text.clear();
  } else {
    out.text.append(in.substr(copied));
  }
  return out;
}

}  // namespace

bool is_kept_text(const Config& v) noexcept {
  return v.is_binary() && v.get_binary().has_subtype() &&
         v.get_binary().subtype() == KEPT_TEXT_SUBTYPE;
}

std::string_view kept_text_of(const Config& v) noexcept {
  if (!is_kept_text(v)) return {};
  const auto& bytes = v.get_binary();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<Config> read_config_text(std::string_view bytes) {
  // The JSON reader would silently skip a byte-order mark; such a file is
  // deliberately not accepted, so look for the mark before parsing.
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  // The reader takes a NUL byte for the end of its input and would ignore
  // whatever follows; JSON has no place for one outside a \u escape.
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  // Only an object is a settings file. Anything else is refused before the
  // parser, whose refusal of any text costs it the building of an error
  // message nobody reads.
  const auto first = bytes.find_first_not_of(" \t\r\n");
  const auto last = bytes.find_last_not_of(" \t\r\n");
  if (first == std::string_view::npos || bytes[first] != '{' || bytes[last] != '}')
    return std::nullopt;

  // No exceptions and no comments: anything that is not strict JSON, UTF-8
  // that is not well-formed included, is a discarded value. NaN and Infinity
  // are not JSON and are refused, so a loaded record never holds a
  // non-finite real.
  const Scan s = scan(bytes);
  // Most damaged files are told apart by the acceptor, which builds no
  // values; a record is built only for a text that is JSON.
  if (!Config::accept(s.kept.empty() ? bytes : std::string_view(s.text),
                      /*ignore_comments=*/false))
    return std::nullopt;
  Config parsed;
  if (s.kept.empty()) {
    parsed = Config::parse(bytes, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
  } else {
    std::size_t ordinal = 0;
    const auto put_back = [&s, &ordinal](int, Config::parse_event_t event, Config& value) {
      if (event != Config::parse_event_t::key && event != Config::parse_event_t::value) return true;
      // The parser keeps what a value event leaves here (not so for a name,
      // and no name is ever replaced).
      if (const auto it = s.kept.find(ordinal++); it != s.kept.end()) value = kept_text(it->second);
      return true;
    };
    parsed = Config::parse(s.text, put_back, /*allow_exceptions=*/false,
                           /*ignore_comments=*/false);
  }
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;

  // The parser already folded duplicate keys (first position, last value).
  // The six keys come first, the file's value or the default, then the
  // file's other members in its order; values are moved, not copied.
  const Config& defaults = default_config();
  Config cfg = Config::object();
  auto& members = cfg.get_ref<Config::object_t&>();
  auto& from_file = parsed.get_ref<Config::object_t&>();
  members.reserve(from_file.size() + defaults.size());
  for (const auto& [key, value] : defaults.items()) {
    const auto it = from_file.find(key);
    members.emplace_back(key, it != from_file.end() ? std::move(it->second) : value);
  }
  for (auto& [key, value] : from_file)
    if (!defaults.contains(key)) members.emplace_back(key, std::move(value));
  return cfg;
}

}  // namespace coinlark
