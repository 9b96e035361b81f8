// POSIX side of the shell layer. There is no system-wide named mutex here, so
// the single-instance token is an flock() on a file of our own; the kernel
// drops the lock when the last descriptor of that open file goes away, which
// is also what happens when the process is killed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "app/shell/lock_file.h"
#include "app/shell/shell.h"

namespace coinlark::shell {

namespace {

std::filesystem::path temp_folder() {
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path(ec);
  if (ec || dir.empty()) return "/tmp";
  return dir;
}

}  // namespace

std::filesystem::path default_lock_file() {
  // XDG base directories: a relative value is to be ignored, and the folder
  // must already exist (we do not create the user's runtime folder).
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && *xdg != '\0') {
    const std::filesystem::path dir(xdg);
    std::error_code ec;
    if (dir.is_absolute() && std::filesystem::is_directory(dir, ec)) {
      return dir / (std::string(LOCK_FILE_STEM) + ".lock");
    }
  }
  return temp_folder() /
         (std::string(LOCK_FILE_STEM) + "." + std::to_string(::geteuid()) + ".lock");
}

Guard acquire_single_instance_at(const std::filesystem::path& lock_file) noexcept {
  // O_NOFOLLOW: a link planted in a shared folder must not make us create or
  // lock a file elsewhere. O_NONBLOCK: a FIFO planted under our name must not
  // hang the start-up in open(). O_CLOEXEC: programs we launch (the web
  // browser) must not inherit the lock and keep it after we have ended.
  const int fd =
      ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return Guard::Proceed;

  // Only a regular file of our own counts: in the shared temporary folder
  // another user could create the file first and hold a lock on it to keep
  // us from starting.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return Guard::Proceed;
  }

  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    // The descriptor is deliberately never closed: the lock must last as
    // long as the process, and the system releases it when the process ends.
    return Guard::Proceed;
  }
  const int err = errno;
  ::close(fd);
  return err == EWOULDBLOCK ? Guard::AlreadyRunning : Guard::Proceed;
}

Guard acquire_single_instance() noexcept {
  try {
    return acquire_single_instance_at(default_lock_file());
  } catch (...) {
    // Building the path can only fail on allocation; start without a guard.
    return Guard::Proceed;
  }
}

bool show_native_already_running_box() { return false; }

bool enable_taskbar_button(std::uintptr_t /*native_window*/) { return false; }

}  // namespace coinlark::shell
