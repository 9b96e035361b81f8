// Test helper: one would-be instance of the widget, reduced to its guard.
//
//   shell_instance_probe [LOCK_FILE [--leave-child]]
//   shell_instance_probe --wait
//
// Takes the single-instance token (at LOCK_FILE, or at the default location
// when none is given) and prints "proceed" or "already-running" on a line of
// its own. After "proceed" it keeps the token until its standard input ends
// (or it is killed), so the test decides when this instance goes away.
//
// With --leave-child it instead starts a program of its own, as the widget
// starts the web browser, and ends at once while that program lives on: the
// child (this helper with --wait) prints "child-running" and stays until the
// shared standard input ends.
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/shell/lock_file.h"
#include "app/shell/shell.h"

extern char** environ;

namespace {

void wait_for_end_of_input() {
  char buf[64];
  while (true) {
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0) return;
    if (n < 0 && errno != EINTR) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using coinlark::shell::Guard;
  if (argc == 2 && std::strcmp(argv[1], "--wait") == 0) {
    std::puts("child-running");
    std::fflush(stdout);
    wait_for_end_of_input();
    return 0;
  }
  const bool leave_child = argc == 3 && std::strcmp(argv[2], "--leave-child") == 0;
  if (argc > 3 || (argc == 3 && !leave_child)) {
    std::fprintf(stderr, "usage: %s [LOCK_FILE [--leave-child]] | --wait\n", argv[0]);
    return 2;
  }

  const Guard guard = argc >= 2 ? coinlark::shell::acquire_single_instance_at(argv[1])
                                : coinlark::shell::acquire_single_instance();
  std::puts(guard == Guard::Proceed ? "proceed" : "already-running");
  std::fflush(stdout);
  if (guard == Guard::AlreadyRunning) return 0;

  if (leave_child) {
    char wait_arg[] = "--wait";
    char* child_argv[] = {argv[0], wait_arg, nullptr};
    pid_t child = 0;
    return ::posix_spawn(&child, argv[0], nullptr, nullptr, child_argv, environ) == 0 ? 0 : 3;
  }
  wait_for_end_of_input();
  return 0;
}
