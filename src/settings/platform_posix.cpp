// POSIX side of the settings store's file-system operations.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "settings/config.h"
#include "settings/leftover_temps.h"
#include "settings/platform.h"

namespace coinlark {

const char* native_newline() noexcept { return "\n"; }

}  // namespace coinlark

namespace coinlark::platform {

std::filesystem::path program_path() {
  // Linux names the running executable here; elsewhere the link is missing
  // and the caller falls back to other folders.
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe;
}

std::filesystem::path program_dir() { return program_path().parent_path(); }

std::optional<std::filesystem::path> env_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> user_config_dir() {
  // XDG base directories: a relative XDG_CONFIG_HOME is to be ignored.
  if (auto xdg = env_path("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) return xdg;
  if (auto home = env_path("HOME")) return *home / ".config";
  return std::nullopt;
}

namespace {

bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a
// folder; the new file is already complete then, so that is not a failure.
void sync_folder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// mkstemp's six letters, whatever the locale says a letter is.
bool is_mkstemp_tail(std::string_view tail) {
  if (tail.size() != 6) return false;
  for (const char c : tail) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool replace_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
  std::string temp_name;
  try {
    const std::filesystem::path dir =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // A hidden name beside the target: same folder, so the rename cannot
    // cross file systems.
    temp_name = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  } catch (...) {
    return false;
  }
  std::vector<char> templ(temp_name.begin(), temp_name.end());
  templ.push_back('\0');

  // mkstemp creates the file exclusively and readable by its owner only; the
  // file holds a salary.
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) return false;
  const char* temp = templ.data();

  // fchmod pins the mode even under an unusual umask.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  // close() can report a delayed write error, so its result counts too.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp, target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp);
    return false;
  }
  try {
    sync_folder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    detail::remove_leftover_temps(target, is_mkstemp_tail);
  } catch (...) {
  }
  return true;
}

}  // namespace coinlark::platform
