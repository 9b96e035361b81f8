#include "tray/area_watch.h"

namespace coinlark::tray {
namespace {

// Windows keeps its notification area: when Explorer starts again, Qt puts
// the icon back, and Qt reports the area as there at all times, so asking
// could never find it gone. There is nothing to watch.
class KeptArea : public AreaWatch {};

}  // namespace

std::unique_ptr<AreaWatch> AreaWatch::follow(std::function<void()>) {
  return std::make_unique<KeptArea>();
}

}  // namespace coinlark::tray
