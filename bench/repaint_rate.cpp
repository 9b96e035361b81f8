// How often windows are repainted: watches each given window's repaints on
// the X server (DAMAGE, every rectangle) for a while and prints, one line a
// window in the order given, how many repaints a second it saw. The
// rectangles of one repaint reach the server together; a pause of more than
// 30 ms starts a new repaint (the card never repaints twice within 100 ms).
//
//   coinlark_repaint_rate SECONDS WINDOW_ID...
//
// A benchmark probe: it prints figures and judges nothing.
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double monotonic_s() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct Watched {
  xcb_window_t window;
  xcb_damage_damage_t damage;
  double last = -1;
  long repaints = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SECONDS WINDOW_ID...\n", argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
  if (ext == nullptr || !ext->present) return 2;
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  std::vector<Watched> watched;
  for (int i = 2; i < argc; ++i) {
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[i], nullptr, 0));
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    watched.push_back({window, damage});
  }
  xcb_flush(c);

  const double start = monotonic_s();
  const double end = start + seconds;
  const int fd = xcb_get_file_descriptor(c);
  for (double now = start; now < end; now = monotonic_s()) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, static_cast<int>((end - now) * 1e3) + 1);
    while (auto* ev = xcb_poll_for_event(c)) {
      const double t = monotonic_s();
      if ((ev->response_type & 0x7F) == ext->first_event + XCB_DAMAGE_NOTIFY) {
        const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
        // The server reports each whole window as damaged, in pieces, as the
        // watch begins: no repaint of a program's.
        if (t - start < 0.005) {
          std::free(ev);
          continue;
        }
        for (auto& w : watched) {
          if (w.damage != d->damage) continue;
          if (w.last < 0 || t - w.last > 0.030) ++w.repaints;
          w.last = t;
        }
      }
      std::free(ev);
    }
    if (xcb_connection_has_error(c)) return 2;
  }
  const double elapsed = monotonic_s() - start;
  xcb_disconnect(c);
  for (const auto& w : watched)
    std::printf("0x%x %.3f\n", w.window, static_cast<double>(w.repaints) / elapsed);
  return 0;
}
