// Reading a settings file of arbitrary bytes, in memory: how the bytes come
// from the disk adds nothing here and is the fault tests' part. Besides crashes, leaks and
// undefined behaviour (the sanitizers' job), checks what the reader promises:
// the six keys always come first and in their order; a file that nlohmann's
// strict parser takes as an object, in well-formed UTF-8 without a byte-order
// mark or a NUL byte, is taken, and then every member is the file's last
// value for it; a file it refuses is taken only where its first complaint is
// about a value the reader keeps as its text; anything else is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "settings/config.h"

namespace {

using coinlark::Config;
using coinlark::fuzz::fail;
using coinlark::fuzz::same_record;

// Decodes code point by code point; written apart from the reader's own
// check so that the two can disagree.
bool well_formed_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07;
    } else {
      return false;
    }
    if (s.size() - i <= static_cast<std::size_t>(extra)) return false;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// Whether a kept text is one the reader had to keep: a value the parser
// refuses on its own, or a whole number it would turn into a real. Returns
// the value the parser gives for it, or a discarded one.
Config parsed_kept_text(const Config& v) {
  const std::string_view text = coinlark::kept_text_of(v);
  const Config alone = Config::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!alone.is_discarded() &&
      (!alone.is_number_float() || text.find_first_of(".eE") != std::string_view::npos))
    fail("value kept as text that the parser holds", text);
  return alone;
}

// `ours` is the parser's `theirs`, apart from whole numbers beyond 64 bits,
// which the parser turns into reals and the reader keeps as their digits.
bool same_as_parsed(const Config& ours, const Config& theirs) {
  if (coinlark::is_kept_text(ours)) {
    const Config alone = parsed_kept_text(ours);
    return !alone.is_discarded() && same_record(alone, theirs);
  }
  if (ours.type() != theirs.type() || !ours.is_structured()) return same_record(ours, theirs);
  if (ours.size() != theirs.size()) return false;
  if (ours.is_array()) {
    for (std::size_t i = 0; i < ours.size(); ++i)
      if (!same_as_parsed(ours[i], theirs[i])) return false;
    return true;
  }
  auto it = theirs.items().begin();
  for (const auto& [key, value] : ours.items()) {
    if (key != it.key() || !same_as_parsed(value, it.value())) return false;
    ++it;
  }
  return true;
}

// Every kept text in `v` is one the reader had to keep.
void check_kept_texts(const Config& v) {
  if (coinlark::is_kept_text(v)) parsed_kept_text(v);
  if (v.is_structured())
    for (const auto& element : v) check_kept_texts(element);
}

// The parser's first complaint about the text is one the reader answers by
// keeping a value as its text: a number that overflows, or half a surrogate
// pair (a later member of the same name may have replaced that value).
bool refused_for_a_kept_text(std::string_view text) {
  try {
    (void)Config::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    return false;
  } catch (const Config::out_of_range& e) {
    return e.id == 406;
  } catch (const Config::parse_error& e) {
    return std::string_view(e.what()).find("surrogate") != std::string_view::npos;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = coinlark::read_config_text(text);
  const bool plain = !text.starts_with("\xEF\xBB\xBF") &&
                     text.find('\0') == std::string_view::npos && well_formed_utf8(text);
  if (!read) {
    // A refused file leaves the program on its defaults. Most inputs end
    // here, and the parser only has to refuse them as well, which it tells
    // without building a record (a text that begins with a brace is an
    // object if it is JSON at all).
    const auto first = text.find_first_not_of(" \t\r\n");
    if (plain && first != std::string_view::npos && text[first] == '{' &&
        Config::accept(text, /*ignore_comments=*/false))
      fail("file the parser takes counted damaged");
    return 0;
  }
  const Config& cfg = *read;

  const Config& defaults = coinlark::default_config();
  if (!cfg.is_object() || cfg.size() < defaults.size()) fail("record lost keys", cfg.dump());
  auto it = cfg.items().begin();
  for (const auto& [key, value] : defaults.items()) {
    if (it.key() != key) fail("default key out of place", cfg.dump());
    ++it;
  }

  const Config parsed = plain ? Config::parse(text, nullptr, /*allow_exceptions=*/false,
                                              /*ignore_comments=*/false)
                              : Config(Config::value_t::discarded);
  if (!plain || !parsed.is_object()) {
    if (!plain || !parsed.is_discarded() || !refused_for_a_kept_text(text))
      fail("file taken that the parser refuses", cfg.dump());
    check_kept_texts(cfg);
    return 0;
  }
  // Every member of the file (its last value, for a key given twice), and
  // nothing else beyond the defaults.
  std::size_t extra = 0;
  for (const auto& [key, value] : parsed.items()) {
    if (!cfg.contains(key)) fail("member dropped", key);
    if (!same_as_parsed(cfg.at(key), value)) fail("member changed", key);
    if (!defaults.contains(key)) ++extra;
  }
  if (cfg.size() != defaults.size() + extra) fail("members invented", cfg.dump());
  for (const auto& [key, value] : defaults.items())
    if (!parsed.contains(key) && !same_record(cfg.at(key), value)) fail("default changed", key);
  return 0;
}
