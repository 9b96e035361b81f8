// A preloaded library that makes the file-system calls of a settings save
// fail, or kills the process in the middle of one, for files in one folder.
//
//   COINLARK_FAULT_DIR  the folder whose files are affected (nothing else is)
//   COINLARK_FAULT      what happens:
//     enospc:N          the first N bytes written there succeed, then the
//                       disk is full (a short write, then ENOSPC)
//     eio:CALL          CALL (write, fsync, close or rename) fails with EIO
//     kill:POINT        SIGKILL at POINT: before-write, mid-write (half of
//                       the first write done), before-fsync, before-close,
//                       before-rename, after-rename
//
// The save code calls these functions from the C library directly, so
// interposing them here reaches exactly the calls that matter.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

bool in_fault_dir(const char* path) {
  const char* dir = env("COINLARK_FAULT_DIR");
  const std::size_t n = std::strlen(dir);
  if (n == 0 || path == nullptr || std::strncmp(path, dir, n) != 0) return false;
  return path[n] == '/' || path[n] == '\0';
}

bool fd_in_fault_dir(int fd) {
  char link[64];
  char path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t len = readlink(link, path, sizeof path - 1);
  if (len < 0) return false;
  path[len] = '\0';
  return in_fault_dir(path);
}

bool fault_is(const char* what) { return std::strcmp(env("COINLARK_FAULT"), what) == 0; }

void kill_if(const char* point) {
  const std::string want = std::string("kill:") + point;
  if (fault_is(want.c_str())) raise(SIGKILL);
}

// Bytes written to the folder so far, for enospc:N.
long long written = 0;

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  if (!fd_in_fault_dir(fd)) return real(fd, buf, count);
  kill_if("before-write");
  if (fault_is("kill:mid-write")) {
    real(fd, buf, count / 2);
    raise(SIGKILL);
  }
  if (fault_is("eio:write")) {
    errno = EIO;
    return -1;
  }
  const char* f = env("COINLARK_FAULT");
  if (std::strncmp(f, "enospc:", 7) == 0) {
    const long long room = std::atoll(f + 7) - written;
    if (room <= 0) {
      errno = ENOSPC;
      return -1;
    }
    if (static_cast<long long>(count) > room) count = static_cast<size_t>(room);
  }
  const ssize_t n = real(fd, buf, count);
  if (n > 0) written += n;
  return n;
}

extern "C" int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  if (!fd_in_fault_dir(fd)) return real(fd);
  kill_if("before-fsync");
  if (fault_is("eio:fsync")) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

extern "C" int close(int fd) {
  static const auto real = next<int (*)(int)>("close");
  if (!fd_in_fault_dir(fd)) return real(fd);
  kill_if("before-close");
  const int r = real(fd);
  if (fault_is("eio:close")) {
    errno = EIO;  // a delayed write error, reported when the file is closed
    return -1;
  }
  return r;
}

extern "C" int rename(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  if (!in_fault_dir(to)) return real(from, to);
  kill_if("before-rename");
  if (fault_is("eio:rename")) {
    errno = EIO;
    return -1;
  }
  const int r = real(from, to);
  kill_if("after-rename");
  return r;
}
