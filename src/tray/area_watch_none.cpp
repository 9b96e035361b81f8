#include "tray/area_watch.h"

namespace coinlark::tray {

// Built without X11: no platform here says when the area goes.
std::unique_ptr<AreaWatch> AreaWatch::follow(std::function<void()>) { return nullptr; }

}  // namespace coinlark::tray
