#pragma once
// The settings record and its file.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace coinlark {

// An ordered JSON object: keeps the file's key order, unknown keys and the
// difference between whole and real numbers.
using Config = nlohmann::ordered_json;

// The six keys in their fixed order with their defaults.
const Config& default_config();
#define DEFAULT_CONFIG (::coinlark::default_config())

// Reads the file at `path`; any problem (missing, unreadable, not UTF-8,
// byte-order mark, invalid JSON, non-object) gives a copy of the defaults.
Config load_config(const std::filesystem::path& path);
// Same, at CONFIG_PATH.
Config load_config();

// Writes `cfg` in the exact text form below and replaces the file in one
// step: on failure the old file stays byte for byte. Never throws.
bool save_config(const Config& cfg, const std::filesystem::path& path);
bool save_config(const Config& cfg);

// The warning shown after save_config failed, in UTF-8: the settings may be
// reset at the next start, and the file's path (converted from the system's
// own form, so a folder named in any script shows as it is).
std::string save_failure_message(const std::filesystem::path& config_path);

// The file's text for `cfg` ("{", one member a line, "}" without a final
// line break). `newline` is "\n" or "\r\n". Throws std::domain_error for a
// non-finite real, which JSON cannot hold.
std::string serialize_config(const Config& cfg, const char* newline);

// The platform's line break: "\r\n" on Windows, "\n" elsewhere.
const char* native_newline() noexcept;

}  // namespace coinlark
