#include "tray/menu_front.h"

namespace coinlark::tray {

// On X11 and Wayland a popup grabs the keyboard and the pointer as it shows:
// the menu has the keys whichever window was active.
void bring_to_front(QMenu&) {}

}  // namespace coinlark::tray
