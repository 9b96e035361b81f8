#include "settings/config.h"

#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "settings/locations.h"
#include "settings/platform.h"

namespace coinlark {

namespace {

enum class FileRead { absent, read, failed };

// The file's bytes. A folder (or anything else that is not a file) at the
// path cannot hold settings and counts as a file that cannot be read.
FileRead read_whole_file(const std::filesystem::path& path, std::string& out) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) return FileRead::absent;
  if (ec || !std::filesystem::is_regular_file(st)) return FileRead::failed;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileRead::failed;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? FileRead::failed : FileRead::read;
}

// The file a save replaces: `path`, or where `path` is a symbolic link (or a
// chain of them) the file the last one names, which need not exist yet.
// Renaming over the link itself would turn it into a plain file, and people
// who keep their settings in a folder of links would lose the link. Nothing
// when a link cannot be read or the chain goes round (the kernel gives up
// after 40 links; so does this).
std::optional<std::filesystem::path> file_behind(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::path at = path;
  for (int links = 0; links <= 40; ++links) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(at, ec);
    if (st.type() == fs::file_type::not_found) return at;
    if (ec) return std::nullopt;
    if (st.type() != fs::file_type::symlink) return at;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) return std::nullopt;
    // A relative link is relative to the folder that holds it.
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return std::nullopt;
}

// platform::replace_file_atomically on the file behind `path`: the
// temporary file is made beside that file, so the rename stays on its file
// system, and a link at `path` stays as it is.
bool replace_behind_links(const std::filesystem::path& path, std::string_view bytes) {
  const std::optional<std::filesystem::path> target = file_behind(path);
  return target && platform::replace_file_atomically(*target, bytes);
}

LoadedConfig load_or_throw(const std::filesystem::path& path) {
  std::string text;
  if (read_whole_file(path, text) != FileRead::read) return {default_config(), false};
  if (auto cfg = read_config_text(text)) return {std::move(*cfg), false};
  return {default_config(), true};
}

}  // namespace

const char* salary_mode_name(SalaryMode mode) noexcept {
  return mode == SalaryMode::annual ? "annual" : "monthly";
}

std::optional<SalaryMode> salary_mode_named(std::string_view text) noexcept {
  for (const SalaryMode mode : {SalaryMode::monthly, SalaryMode::annual})
    if (text == salary_mode_name(mode)) return mode;
  return std::nullopt;
}

const Config& default_config() {
  static const Config defaults = [] {
    const PayInputs pay;
    Config c = Config::object();
    c[keys::SALARY_MODE] = salary_mode_name(pay.salary_mode);
    // A whole number on purpose: a real 0.0 would be written "0.0". The
    // default amount is a whole number of won.
    c[keys::SALARY_AMOUNT] = static_cast<std::int64_t>(pay.salary_amount);
    c[keys::WORK_START] = hhmm_text(pay.work_start);
    c[keys::WORK_END] = hhmm_text(pay.work_end);
    c[keys::LUNCH_START] = hhmm_text(pay.lunch_start);
    c[keys::LUNCH_END] = hhmm_text(pay.lunch_end);
    return c;
  }();
  return defaults;
}

LoadedConfig load_settings(const std::filesystem::path& path) {
  try {
    return load_or_throw(path);
  } catch (...) {
    // Out of memory or a stream failure: the defaults are still usable, and
    // the start-up must not stop over the settings file.
    try {
      return {default_config(), false};
    } catch (...) {
      return {Config::object(), false};
    }
  }
}

LoadedConfig load_settings() { return load_settings(locations().CONFIG_PATH); }

Config load_config(const std::filesystem::path& path) { return load_settings(path).config; }

Config load_config() { return load_config(locations().CONFIG_PATH); }

std::filesystem::path damaged_copy_path(const std::filesystem::path& config_path) {
  std::filesystem::path kept = config_path;
  kept += ".damaged";
  return kept;
}

SaveResult save_settings(const Config& cfg, const std::filesystem::path& path) {
  SaveResult result;
  try {
    const std::string text = serialize_config(cfg, native_newline());
    // Judged now, not at start-up: the file may have been mended, or
    // damaged, since. What cannot be read cannot be judged, and stays.
    std::string old;
    switch (read_whole_file(path, old)) {
      case FileRead::absent:
        break;
      case FileRead::failed:
        return result;
      case FileRead::read:
        if (!read_config_text(old)) {
          const auto kept = damaged_copy_path(path);
          if (!replace_behind_links(kept, old)) return result;
          result.damaged_copy = kept;
        }
        break;
    }
    result.saved = replace_behind_links(path, text);
  } catch (...) {
    result.saved = false;
  }
  return result;
}

SaveResult save_settings(const Config& cfg) { return save_settings(cfg, locations().CONFIG_PATH); }

bool save_config(const Config& cfg, const std::filesystem::path& path) {
  return save_settings(cfg, path).saved;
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
