#pragma once
// The tray menu made the window that is in front and takes the keys, where
// the platform leaves that to the program.
class QMenu;

namespace coinlark::tray {

// Called once the menu shown from the tray icon is on the screen.
void bring_to_front(QMenu& menu);

}  // namespace coinlark::tray
