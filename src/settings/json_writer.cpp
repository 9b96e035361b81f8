// The settings file's own text form: one member or element a line, and reals
// in a form of our own. nlohmann's dump() writes every other value (strings,
// whole numbers, booleans, null), but its form of reals (1e+15,
// 9.999999999999998e+15) differs from the form the file has always had, and
// a stable byte-for-byte form keeps files diffable and lets a save that
// changed nothing write the same bytes.
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "settings/config.h"

namespace coinlark {

namespace {

template <typename Int>
void append_integer(std::string& out, Int v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// Shortest round-trip digits from to_chars, then laid out by the decimal
// exponent: positional for exponents -4..15, otherwise d[.ddd]e±XX.
void append_real(std::string& out, double v) {
  if (!std::isfinite(v)) throw std::domain_error("JSON cannot hold a non-finite number");

  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  if (res.ec != std::errc{}) throw std::domain_error("cannot format number");
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

  // sci looks like "-1.2345e+16" or "5e-324".
  std::size_t pos = 0;
  const bool negative = sci[0] == '-';
  if (negative) ++pos;
  const std::size_t e_at = sci.find('e', pos);
  std::string digits;
  for (std::size_t i = pos; i < e_at; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  int exponent = 0;
  {
    const char* first = sci.data() + e_at + 1;
    if (*first == '+') ++first;  // from_chars takes '-' but not '+'
    std::from_chars(first, sci.data() + sci.size(), exponent);
  }

  if (negative) out += '-';
  const int n = static_cast<int>(digits.size());
  if (exponent >= -4 && exponent <= 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (exponent + 1 >= n) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
      out += ".0";
    } else {
      out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
      out += '.';
      out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  const int mag = exponent < 0 ? -exponent : exponent;
  if (mag < 10) out += '0';
  append_integer(out, mag);
}

// The whole text in one string. nlohmann's dump() writes the strings, whole
// numbers, booleans and null, each into a string of its own that is then
// appended: a settings file holds a handful of them.
class Writer {
 public:
  Writer(std::string& out, const char* nl) : out_(out), nl_(nl) {}

  void value(const Config& v, int level) {
    switch (v.type()) {
      case Config::value_t::object: {
        if (v.empty()) {
          out_ += "{}";
          return;
        }
        out_ += '{';
        out_ += nl_;
        std::size_t left = v.size();
        for (const auto& [key, member] : v.items()) {
          indent(level + 1);
          // The names go through one string value, whose buffer is reused.
          name_.get_ref<std::string&>() = key;
          leaf(name_);
          out_ += ": ";
          value(member, level + 1);
          if (--left != 0) out_ += ',';
          out_ += nl_;
        }
        indent(level);
        out_ += '}';
        return;
      }
      case Config::value_t::array: {
        if (v.empty()) {
          out_ += "[]";
          return;
        }
        out_ += '[';
        out_ += nl_;
        std::size_t left = v.size();
        for (const auto& element : v) {
          indent(level + 1);
          value(element, level + 1);
          if (--left != 0) out_ += ',';
          out_ += nl_;
        }
        indent(level);
        out_ += ']';
        return;
      }
      case Config::value_t::number_float:
        append_real(out_, v.get<double>());
        return;
      case Config::value_t::binary:
        // Text the reader kept from the file, valid JSON as it stands.
        if (!is_kept_text(v)) break;
        out_ += kept_text_of(v);
        return;
      case Config::value_t::string:
      case Config::value_t::boolean:
      case Config::value_t::null:
      case Config::value_t::number_integer:
      case Config::value_t::number_unsigned:
        leaf(v);
        return;
      case Config::value_t::discarded:
        break;
    }
    throw std::domain_error("value has no JSON text form");
  }

 private:
  void indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }
  void leaf(const Config& v) {
    // Strings keep non-ASCII text as it is and escape only what JSON
    // requires. A string that is not UTF-8 would give a file the reader
    // rejects, silently resetting the user's settings at the next start,
    // so it is refused (strict: a type_error).
    out_ += v.dump(/*indent=*/-1, ' ', /*ensure_ascii=*/false, Config::error_handler_t::strict);
  }

  std::string& out_;
  const char* nl_;
  Config name_ = Config::value_t::string;
};

}  // namespace

std::string serialize_config(const Config& cfg, const char* newline) {
  std::string out;
  try {
    Writer(out, newline).value(cfg, 0);
  } catch (const Config::type_error& e) {
    throw std::domain_error(e.what());  // a string that is not UTF-8
  }
  return out;
}

}  // namespace coinlark
