#pragma once
// The few file-system operations whose safe form differs per system.
#include <filesystem>
#include <optional>
#include <string_view>

namespace coinlark::platform {

// The running executable; empty path when unknown.
std::filesystem::path program_path();

// Folder holding the running executable; empty path when unknown.
std::filesystem::path program_dir();

// Value of an environment variable as a path, when set and not empty.
std::optional<std::filesystem::path> env_path(const char* name);

// The user's configuration folder on systems that have one besides APPDATA
// ($XDG_CONFIG_HOME, else $HOME/.config); none on Windows.
std::optional<std::filesystem::path> user_config_dir();

// Writes `bytes` to a new file beside `target`, flushes it to disk and
// renames it over `target` in one step. On POSIX the file is created
// readable and writable by its owner only. Returns false and leaves
// `target` untouched on any failure; on POSIX errno then tells why.
bool replace_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace coinlark::platform
