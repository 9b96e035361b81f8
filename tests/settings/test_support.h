#pragma once
// Helpers for the settings tests, besides the shared ones: the line break
// expected here, and the text form that tells two records apart.
#include <string>
#include <string_view>

#include "env_override.h"
#include "files.h"
#include "settings/config.h"
#include "temp_dir.h"

namespace coinlark::test {

// The line break save_config must use on this system, stated independently
// of native_newline() so that a wrong choice there is caught.
#ifdef _WIN32
inline constexpr std::string_view kNativeNewline = "\r\n";
#else
inline constexpr std::string_view kNativeNewline = "\n";
#endif

// The defaults' file, with "\n" line breaks.
inline const std::string kDefaultsText =
    "{\n"
    "  \"salary_mode\": \"monthly\",\n"
    "  \"salary_amount\": 0,\n"
    "  \"work_start\": \"09:00\",\n"
    "  \"work_end\": \"18:00\",\n"
    "  \"lunch_start\": \"12:00\",\n"
    "  \"lunch_end\": \"13:00\"\n"
    "}";

// "\n" line breaks replaced by `nl`.
inline std::string with_newlines(std::string_view text, std::string_view nl) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += nl;
    } else {
      out += c;
    }
  }
  return out;
}

// A test-name-safe rendering of `text` (letters and digits kept, the rest '_').
inline std::string name_of(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    out += alnum ? c : '_';
  }
  return out;
}

// Two records are the same when they hold the same keys in the same order
// with values of the same JSON kind; nlohmann's == treats 0 and 0.0 as equal,
// so compare the file text, which tells them apart.
inline std::string as_text(const Config& cfg) { return serialize_config(cfg, "\n"); }

}  // namespace coinlark::test
