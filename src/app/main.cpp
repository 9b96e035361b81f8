#include <QApplication>

#include "app/coinlark.h"
#include "settings/locations.h"

int main(int argc, char** argv) {
  // The program takes no options of its own; Qt still sees its own.
  QApplication app(argc, argv);
  // The main window's destruction ends the run, not the last window closing:
  // a window hidden to the tray must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  coinlark::init_locations(coinlark::resolve_locations(coinlark::current_location_inputs()));
  coinlark::Coinlark widget;
  return widget.run();
}
