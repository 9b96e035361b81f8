// XDG side of the start at login: an autostart entry in the user's
// configuration folder, as the XDG autostart rules describe it. Desktops read
// the folder when a session starts, so the file is all there is to it.
#include "app/shell/autostart_posix.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "app/shell/autostart.h"
#include "settings/platform.h"

namespace coinlark::shell {

namespace fs = std::filesystem;

namespace {

// The general escapes of a desktop entry's string values (\s \n \t \r \\),
// undone; any other backslash stays for the Exec quoting to read.
std::string unescape_value(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[i + 1];
      const char* plain = nullptr;
      switch (next) {
        case 's':
          plain = " ";
          break;
        case 'n':
          plain = "\n";
          break;
        case 't':
          plain = "\t";
          break;
        case 'r':
          plain = "\r";
          break;
        case '\\':
          plain = "\\";
          break;
        default:
          break;
      }
      if (plain != nullptr) {
        out += plain;
        ++i;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

// The inverse for the value we write.
std::string escape_value(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One argument of an Exec line: quoted when it holds a character the format
// reserves, with the four characters that stay special inside quotes
// escaped; a percent sign is doubled everywhere, as field codes start with it.
std::string exec_argument(std::string_view arg) {
  constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#`()";
  const bool quote = arg.empty() || arg.find_first_of(reserved) != std::string_view::npos;
  std::string out;
  if (quote) out += '"';
  for (const char c : arg) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
    if (c == '%') out += '%';
  }
  if (quote) out += '"';
  return out;
}

// The keys of an entry that decide whether it starts anything, from its
// [Desktop Entry] group.
struct EntryKeys {
  bool hidden = false;
  bool gnome_disabled = false;
  std::optional<std::string> exec;
};

EntryKeys read_entry(const std::string& text) {
  EntryKeys keys;
  bool in_main_group = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      in_main_group = line == "[Desktop Entry]";
      continue;
    }
    if (!in_main_group) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq);
    std::string_view value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (key == "Hidden") {
      keys.hidden = value == "true";
    } else if (key == "X-GNOME-Autostart-enabled") {
      keys.gnome_disabled = value == "false";
    } else if (key == "Exec") {
      keys.exec = std::string(value);
    }
  }
  return keys;
}

// Where the session finds a program named without a folder.
std::optional<fs::path> find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  const std::string_view dirs(path);
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string_view dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

bool starts_program(const std::string& exec_value, const fs::path& program) {
  const auto named = exec_program(exec_value);
  if (!named || named->empty()) return false;
  std::optional<fs::path> found = fs::path(*named);
  if (named->find('/') == std::string::npos) found = find_on_path(*named);
  if (!found) return false;
  // The same file, whatever the spelling: links, a merged /bin, "..".
  std::error_code ec;
  return fs::equivalent(*found, program, ec) && !ec;
}

std::string reason_of(int error) {
  return error != 0 ? std::string(std::strerror(error)) : std::string("unknown error");
}

AutostartChange failure(const fs::path& place, const std::string& reason) {
  return {false, place.string(), reason};
}

}  // namespace

std::optional<fs::path> autostart_folder() {
  if (auto config = platform::user_config_dir()) return *config / "autostart";
  return std::nullopt;
}

fs::path running_program() {
  fs::path exe = platform::program_path();
  if (exe.empty()) return {};
  // A package upgrade replaces the file while the old program runs on; the
  // link then names the gone file, and the new one is what to start.
  constexpr std::string_view deleted = " (deleted)";
  const std::string name = exe.string();
  if (name.size() > deleted.size() && name.ends_with(deleted)) {
    const fs::path replaced = name.substr(0, name.size() - deleted.size());
    std::error_code ec;
    if (fs::exists(replaced, ec)) return replaced;
  }
  return exe;
}

std::string autostart_entry_text(const fs::path& program) {
  // Name and comments as in the menu entry, so session settings that list
  // autostart entries show the program the way the menu does.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Coinlark\n"
         "Comment=See what you have earned so far today and this month\n"
         "Comment[ko]=오늘과 이번 달에 지금까지 번 금액을 실시간으로 보여 줍니다\n"
         "Exec=" +
         escape_value(exec_argument(program.string())) +
         "\n"
         "Icon=coinlark\n"
         "Terminal=false\n";
}

std::optional<std::string> exec_program(std::string_view exec_value) {
  const std::string line = unescape_value(exec_value);
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return std::nullopt;
  std::string arg;
  if (line[i] == '"') {
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"`$\\", line[i + 1]) != nullptr)
        ++i;
      arg += line[i];
    }
    if (i >= line.size()) return std::nullopt;  // no closing quote
  } else {
    for (; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i) arg += line[i];
  }
  std::string program;
  for (std::size_t k = 0; k < arg.size(); ++k) {
    program += arg[k];
    if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
  }
  return program;
}

bool autostart_enabled_in(const fs::path& folder, const fs::path& program) {
  const fs::path entry = folder / AUTOSTART_ENTRY_NAME;
  std::error_code ec;
  if (!fs::is_regular_file(entry, ec)) return false;
  std::ifstream in(entry, std::ios::binary);
  if (!in) return false;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const EntryKeys keys = read_entry(text);
  return !keys.hidden && !keys.gnome_disabled && keys.exec && starts_program(*keys.exec, program);
}

AutostartChange set_autostart_in(const fs::path& folder, const fs::path& program, bool on) {
  const fs::path entry = folder / AUTOSTART_ENTRY_NAME;
  std::error_code ec;
  if (!on) {
    const fs::file_status status = fs::symlink_status(entry, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return failure(entry, ec.message());
    // Only a file is an entry; a folder of that name starts nothing.
    if (fs::is_directory(status)) return {};
    if (!fs::remove(entry, ec)) return failure(entry, ec.message());
    return {};
  }
  if (autostart_enabled_in(folder, program)) return {};
  fs::create_directories(folder, ec);
  if (ec) return failure(folder, ec.message());
  errno = 0;
  if (!platform::replace_file_atomically(entry, autostart_entry_text(program))) {
    return failure(entry, reason_of(errno));
  }
  return {};
}

bool autostart_enabled() {
  const auto folder = autostart_folder();
  const fs::path program = running_program();
  return folder && !program.empty() && autostart_enabled_in(*folder, program);
}

AutostartChange set_autostart(bool on) {
  const auto folder = autostart_folder();
  if (!folder) return {false, "~/.config/autostart", "neither XDG_CONFIG_HOME nor HOME is set"};
  const fs::path program = running_program();
  if (on && program.empty()) return {false, folder->string(), "the program's own path is unknown"};
  return set_autostart_in(*folder, program, on);
}

}  // namespace coinlark::shell
