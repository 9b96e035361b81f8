#pragma once
// The settings record and its file.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/schedule.h"

namespace coinlark {

// An ordered JSON object: keeps the file's key order, unknown keys and the
// difference between whole and real numbers.
using Config = nlohmann::ordered_json;

// The six keys' names, the only place they are spelled.
namespace keys {
inline constexpr char SALARY_MODE[] = "salary_mode";
inline constexpr char SALARY_AMOUNT[] = "salary_amount";
inline constexpr char WORK_START[] = "work_start";
inline constexpr char WORK_END[] = "work_end";
inline constexpr char LUNCH_START[] = "lunch_start";
inline constexpr char LUNCH_END[] = "lunch_end";
// The four times in the order the dialog shows and checks them.
inline constexpr const char* TIMES[] = {WORK_START, WORK_END, LUNCH_START, LUNCH_END};
}  // namespace keys

// The salary mode's two texts in the file. The file may hold any other
// text there: it is kept as written, and the pay is read as monthly.
const char* salary_mode_name(SalaryMode mode) noexcept;
// The mode a text names; none for any other text.
std::optional<SalaryMode> salary_mode_named(std::string_view text) noexcept;

// The six keys in their fixed order with their defaults, written from
// PayInputs' own.
const Config& default_config();
#define DEFAULT_CONFIG (::coinlark::default_config())

// The record a settings file holding `bytes` gives: the defaults overlaid
// with the file's members, in the file's order after the six keys. Nothing
// when the bytes are not a settings file at all: not strict JSON, not UTF-8,
// a byte-order mark, not an object, or anything after the object.
//
// Two kinds of value that JSON allows but the record cannot hold as such are
// kept as the text they had in the file (see is_kept_text): a number beyond
// the range of a double or a whole number beyond 64 bits, and a string with
// a \u escape of half a surrogate pair. The writer puts that text back as it
// was.
std::optional<Config> read_config_text(std::string_view bytes);

// True for a value kept as its text in the file; no figure can be built from
// such a value, so for the six keys it counts as unusable.
bool is_kept_text(const Config& v) noexcept;
// That text; empty for any other value.
std::string_view kept_text_of(const Config& v) noexcept;

struct LoadedConfig {
  Config config;
  // A file was there but is not a settings file (see read_config_text):
  // `config` holds the defaults, and the next save first keeps the file's
  // bytes at damaged_copy_path().
  bool damaged = false;
};

// Reads the file at `path`. A missing or unreadable file, or anything else
// at the path, gives the defaults; so does a damaged file, which is flagged.
LoadedConfig load_settings(const std::filesystem::path& path);
// Same, at CONFIG_PATH.
LoadedConfig load_settings();
// The record alone.
Config load_config(const std::filesystem::path& path);
Config load_config();

// Where a save keeps a damaged file it replaces: beside it, with
// ".damaged" added to its name.
std::filesystem::path damaged_copy_path(const std::filesystem::path& config_path);

struct SaveResult {
  bool saved = false;
  // Set when the file this save found at the path was damaged: its bytes were
  // kept here (readable by the owner only on POSIX, an older copy replaced)
  // before anything else was written. Set even when the save itself failed.
  std::optional<std::filesystem::path> damaged_copy;
};

// Writes `cfg` in the exact text form below and replaces the file in one
// step: on failure the old file stays byte for byte. Where the path is a
// symbolic link, the file it points to is replaced (made if it is missing,
// in a folder that exists) and the link stays. A damaged file at the
// path is copied to damaged_copy_path() first; when that copy fails, or the
// file there cannot be read to tell, nothing is replaced. Never throws.
SaveResult save_settings(const Config& cfg, const std::filesystem::path& path);
SaveResult save_settings(const Config& cfg);
// Whether it saved.
bool save_config(const Config& cfg, const std::filesystem::path& path);
bool save_config(const Config& cfg);

// The warning shown after save_config failed, in UTF-8: the settings may be
// reset at the next start, and the file's path (converted from the system's
// own form, so a folder named in any script shows as it is).
std::string save_failure_message(const std::filesystem::path& config_path);

// The file's text for `cfg` ("{", one member a line, "}" without a final
// line break). `newline` is "\n" or "\r\n". Throws std::domain_error for a
// non-finite real, which JSON cannot hold, and for a string that is not
// UTF-8.
std::string serialize_config(const Config& cfg, const char* newline);

// The platform's line break: "\r\n" on Windows, "\n" elsewhere.
const char* native_newline() noexcept;

}  // namespace coinlark
