// Loading a settings file of arbitrary bytes. Besides crashes, leaks and
// undefined behaviour (the sanitizers' job), checks what the reader promises:
// the six keys always come first and in their order; a file is taken exactly
// when it is strict JSON holding an object, in well-formed UTF-8 without a
// byte-order mark, and then every member is the file's last value for it;
// anything else gives the defaults.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = coinlark::fuzz::scratch().file("coinlark_config.json");
  coinlark::fuzz::Scratch::write(path, data, size);
  const Config cfg = coinlark::load_config(path);

  const Config& defaults = coinlark::default_config();
  if (!cfg.is_object() || cfg.size() < defaults.size()) fail("record lost keys", cfg.dump());
  auto it = cfg.items().begin();
  for (const auto& [key, value] : defaults.items()) {
    if (it.key() != key) fail("default key out of place", cfg.dump());
    ++it;
  }

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool acceptable = !text.starts_with("\xEF\xBB\xBF") && well_formed_utf8(text) &&
                          Config::accept(text, /*ignore_comments=*/false);
  const Config parsed = acceptable ? Config::parse(text) : Config();
  if (!acceptable || !parsed.is_object()) {
    if (!same_record(cfg, defaults)) fail("rejected file did not give the defaults", cfg.dump());
    return 0;
  }
  // Every member of the file (its last value, for a key given twice), and
  // nothing else beyond the defaults.
  std::size_t extra = 0;
  for (const auto& [key, value] : parsed.items()) {
    if (!cfg.contains(key)) fail("member dropped", key);
    if (!same_record(cfg.at(key), value)) fail("member changed", key);
    if (!defaults.contains(key)) ++extra;
  }
  if (cfg.size() != defaults.size() + extra) fail("members invented", cfg.dump());
  for (const auto& [key, value] : defaults.items())
    if (!parsed.contains(key) && !same_record(cfg.at(key), value)) fail("default changed", key);
  return 0;
}
