#pragma once
// The XDG form of the start at login, declared apart from autostart.h
// because only the POSIX build has it: the same operations with the folder
// and the program given, so tests run them in a folder of their own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/autostart.h"

namespace coinlark::shell {

// The entry's file name: the menu entry's, so desktops that list autostart
// entries beside installed programs see one program.
inline constexpr std::string_view AUTOSTART_ENTRY_NAME = "coinlark.desktop";

// $XDG_CONFIG_HOME/autostart when XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/autostart; none when neither can be had.
std::optional<std::filesystem::path> autostart_folder();

// Absolute path of the running program; empty when the system cannot say.
std::filesystem::path running_program();

// The entry we write: a desktop entry whose Exec starts `program` (an
// absolute path), quoted and escaped as the desktop entry format wants.
std::string autostart_entry_text(const std::filesystem::path& program);

// The program an entry's Exec value starts: its first argument with the
// format's escapes and quoting undone. None when there is none or its quoting
// is broken.
std::optional<std::string> exec_program(std::string_view exec_value);

// autostart_enabled() and set_autostart() for the entry in `folder` and the
// program `program`. A program named without a folder in Exec is looked up
// on PATH, as the session does.
bool autostart_enabled_in(const std::filesystem::path& folder,
                          const std::filesystem::path& program);
AutostartChange set_autostart_in(const std::filesystem::path& folder,
                                 const std::filesystem::path& program, bool on);

}  // namespace coinlark::shell
