#include <QGuiApplication>

#include "tray/area_watch.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>
#include <string>

namespace coinlark::tray {
namespace {

// On X11 the notification area is the window that owns the selection
// _NET_SYSTEM_TRAY_S<screen>; when its host ends, the X server destroys it
// and says so to every client that asked to hear of its structure (Qt, to
// embed the icon anew, asks the same).
class X11Area : public AreaWatch, public QAbstractNativeEventFilter {
 public:
  X11Area(xcb_window_t area, std::function<void()> changed)
      : area_(area), changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~X11Area() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  X11Area(const X11Area&) = delete;
  X11Area& operator=(const X11Area&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == area_)
      changed_();
    return false;  // Qt hears of it too
  }

 private:
  xcb_window_t area_;
  std::function<void()> changed_;
};

// The screen the display names ("host:0.1" is screen 1).
int screen_number() {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (!xcb_parse_display(nullptr, &host, &display, &screen)) screen = 0;
  std::free(host);
  return screen;
}

}  // namespace

std::unique_ptr<AreaWatch> AreaWatch::follow(std::function<void()> changed) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return nullptr;
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_number());
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
  const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(atom);
  if (selection == XCB_ATOM_NONE) return nullptr;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const xcb_window_t area = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
  std::free(owner);
  if (area == XCB_WINDOW_NONE) return nullptr;
  // What this connection already hears of the window (Qt's own wishes),
  // and its destruction besides.
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, area), nullptr);
  if (!attributes) return nullptr;
  const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  std::free(attributes);
  xcb_change_window_attributes(c, area, XCB_CW_EVENT_MASK, &mask);
  // Gone before it was watched: then only asking can tell.
  xcb_get_selection_owner_reply_t* still =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const bool same = still && still->owner == area;
  std::free(still);
  if (!same) return nullptr;
  return std::make_unique<X11Area>(area, std::move(changed));
}

}  // namespace coinlark::tray

#else

namespace coinlark::tray {

// A Qt without X11: no platform here says when the area goes.
std::unique_ptr<AreaWatch> AreaWatch::follow(std::function<void()>) { return nullptr; }

}  // namespace coinlark::tray

#endif
