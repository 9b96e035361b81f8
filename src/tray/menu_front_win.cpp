#include <windows.h>

#include <QMenu>

#include "tray/menu_front.h"

namespace coinlark::tray {

// Qt shows the tray menu as a popup that does not activate, and brings a
// popup to the front only when none of the program's windows has the focus.
// When the card has it, the menu opens without the keyboard: the keys of
// the user who opened it go to the card (seen under Wine 10: the open menu
// was not the focus window of its thread, and Down and Return chose
// nothing). Made the foreground window itself, the menu takes the keys until
// it closes, as a tray menu does on Windows.
void bring_to_front(QMenu& menu) {
  if (!menu.isVisible()) return;
  SetForegroundWindow(reinterpret_cast<HWND>(menu.winId()));
}

}  // namespace coinlark::tray
