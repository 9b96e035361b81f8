// How late the card shows a new second: watches one window's repaints on the
// X server (DAMAGE, every rectangle) for a while, and for each repaint that
// touches the given area (where the clock is drawn) notes how far past the
// start of its wall-clock second it came. Prints the median and the largest.
//
//   coinlark_repaint_lag WINDOW_ID SECONDS X Y WIDTH HEIGHT
//
// A benchmark probe: it prints figures and judges nothing.
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double realtime_s() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s WINDOW_ID SECONDS X Y WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const double seconds = std::atof(argv[2]);
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
  const int w = std::atoi(argv[5]), h = std::atoi(argv[6]);

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
  if (ext == nullptr || !ext->present) return 2;
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  xcb_damage_create(c, xcb_generate_id(c), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  xcb_flush(c);

  std::vector<double> lags_ms;
  const double end = realtime_s() + seconds;
  const int fd = xcb_get_file_descriptor(c);
  double last_second = -1;
  while (realtime_s() < end) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 20);
    while (auto* ev = xcb_poll_for_event(c)) {
      const double t = realtime_s();
      if ((ev->response_type & 0x7F) == ext->first_event + XCB_DAMAGE_NOTIFY) {
        const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
        const auto& a = d->area;
        const bool touches = a.x < x + w && a.x + a.width > x && a.y < y + h && a.y + a.height > y;
        const double second = static_cast<double>(static_cast<long long>(t));
        // The first repaint of the area in each second is the clock's turn.
        if (touches && second != last_second) {
          last_second = second;
          lags_ms.push_back((t - second) * 1e3);
        }
      }
      std::free(ev);
    }
    if (xcb_connection_has_error(c)) return 2;
  }
  xcb_disconnect(c);
  if (lags_ms.empty()) {
    std::printf("no repaint of the area seen\n");
    return 1;
  }
  std::sort(lags_ms.begin(), lags_ms.end());
  std::printf("clock turns seen=%zu lag_ms median=%.1f max=%.1f\n", lags_ms.size(),
              lags_ms[lags_ms.size() / 2], lags_ms.back());
  return 0;
}
