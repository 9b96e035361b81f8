#include "settings/config.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "settings/locations.h"
#include "settings/platform.h"
#include "settings/utf8.h"

namespace coinlark {

namespace {

// Reads the whole file as bytes; false when it cannot be opened or read.
bool read_whole_file(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

Config load_or_throw(const std::filesystem::path& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  // A folder (or anything else that is not a file) at the path cannot hold
  // settings; reading it would only fail later in less obvious ways.
  if (ec || !std::filesystem::is_regular_file(st)) return default_config();

  std::string text;
  if (!read_whole_file(path, text)) return default_config();

  // The JSON reader would silently skip a byte-order mark; such a file is
  // deliberately not accepted, so look for the mark before parsing.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (std::string_view(text).starts_with(bom)) return default_config();
  if (!detail::is_valid_utf8(text)) return default_config();

  // No exceptions and no comments: anything that is not strict JSON is a
  // discarded value. NaN and Infinity are not JSON and are refused, so a
  // loaded record never holds a non-finite real.
  const Config parsed = Config::parse(text, nullptr, /*allow_exceptions=*/false,
                                      /*ignore_comments=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return default_config();

  // The parser already folded duplicate keys (first position, last value).
  // operator[] on the ordered object keeps a default key in place and appends
  // a new one, which is exactly the overlay wanted.
  Config cfg = default_config();
  for (const auto& [key, value] : parsed.items()) cfg[key] = value;
  return cfg;
}

}  // namespace

const Config& default_config() {
  static const Config defaults = [] {
    Config c = Config::object();
    c["salary_mode"] = "monthly";
    c["salary_amount"] = 0;  // whole number on purpose: a real 0.0 would be written "0.0"
    c["work_start"] = "09:00";
    c["work_end"] = "18:00";
    c["lunch_start"] = "12:00";
    c["lunch_end"] = "13:00";
    return c;
  }();
  return defaults;
}

Config load_config(const std::filesystem::path& path) {
  try {
    return load_or_throw(path);
  } catch (...) {
    // Out of memory or a stream failure: the defaults are still usable, and
    // the start-up must not stop over the settings file.
    try {
      return default_config();
    } catch (...) {
      return Config::object();
    }
  }
}

Config load_config() { return load_config(locations().CONFIG_PATH); }

bool save_config(const Config& cfg, const std::filesystem::path& path) {
  try {
    const std::string text = serialize_config(cfg, native_newline());
    return platform::replace_file_atomically(path, text);
  } catch (...) {
    return false;
  }
}

bool save_config(const Config& cfg) { return save_config(cfg, locations().CONFIG_PATH); }

std::string save_failure_message(const std::filesystem::path& config_path) {
  std::string text = "설정을 저장하지 못했어요.\n다음 실행 시 초기화될 수 있어요.\n경로: ";
  try {
    const std::u8string path = config_path.u8string();
    text.append(path.begin(), path.end());
  } catch (const std::exception&) {
    // Only a name no encoding can hold (a lone UTF-16 surrogate) gets here;
    // the warning itself matters more than the path.
  }
  return text;
}

}  // namespace coinlark
