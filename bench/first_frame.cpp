// Starts a program on the X server named by DISPLAY and reports how long it
// took from the start to its first window being mapped and to the first
// picture drawn into a window (the X server's first DAMAGE notification for
// a top-level window). The program itself needs no help for this.
//
//   coinlark_first_frame PROGRAM [ARGS...]
//
// Prints "pid=N map_ms=X first_frame_ms=Y" as soon as the first picture is
// there, then waits for the program and ends with its status. Ends with 2
// when the program ends or 30 s pass before anything is drawn.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int exit_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot connect to the X server\n");
    return 2;
  }
  const xcb_query_extension_reply_t* damage_ext = xcb_get_extension_data(c, &xcb_damage_id);
  if (damage_ext == nullptr || !damage_ext->present) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  // The extension must be told which version the client speaks before use.
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));

  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number; ++i) xcb_screen_next(&it);
  const xcb_window_t root = it.data->root;
  // New top-level windows are announced to whoever watches the root.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (auto* err = xcb_request_check(
          c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
    std::free(err);
    std::fprintf(stderr, "cannot watch the root window\n");
    return 2;
  }
  xcb_flush(c);

  const double start = now_ms();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    std::perror("exec");
    _exit(127);
  }

  double mapped = -1;
  double drawn = -1;
  const int fd = xcb_get_file_descriptor(c);
  while (drawn < 0) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "program ended (status %d) before drawing\n", exit_code(status));
      return 2;
    }
    if (now_ms() - start > 30000) {
      std::fprintf(stderr, "nothing drawn within 30 s\n");
      kill(pid, SIGTERM);
      return 2;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 50);
    while (auto* ev = xcb_poll_for_event(c)) {
      const double t = now_ms();
      const uint8_t type = ev->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        // Watched from its creation, long before anything can be drawn in it.
        const auto* cn = reinterpret_cast<xcb_create_notify_event_t*>(ev);
        xcb_damage_create(c, xcb_generate_id(c), cn->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(c);
      } else if (type == XCB_MAP_NOTIFY && mapped < 0) {
        mapped = t;
      } else if (type == damage_ext->first_event + XCB_DAMAGE_NOTIFY && drawn < 0) {
        drawn = t;
      }
      std::free(ev);  // errors (a window gone before it was watched) need nothing
    }
    if (xcb_connection_has_error(c)) return 2;
  }
  std::printf("pid=%d map_ms=%.1f first_frame_ms=%.1f\n", static_cast<int>(pid), mapped - start,
              drawn - start);
  std::fflush(stdout);
  xcb_disconnect(c);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return exit_code(status);
}
