#include <QApplication>
#include <QString>

#include "app/coinlark.h"
#include "app/shell/shell.h"
#include "settings/locations.h"
#include "tray/icon_art.h"
#include "tray/tray_icon.h"
#include "ui/message_box.h"

int main(int argc, char** argv) {
  // The program takes no options of its own; Qt still sees its own.
  QApplication app(argc, argv);
  // The main window's destruction ends the run, not the last window closing:
  // a window hidden to the tray must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  coinlark::TRAY_AVAILABLE = coinlark::tray::TrayIcon::facility_available() &&
                             !coinlark::tray::make_icon_image(32).isNull();

  // Before any window exists and before the settings folder is touched. A
  // refused start ends here, with status 0, once the notice is dismissed.
  if (!coinlark::shell::single_instance_guard([] {
        if (!coinlark::shell::show_native_already_running_box())
          coinlark::ui::show_message(coinlark::ui::MessageKind::Information, nullptr,
                                     QString::fromUtf8(coinlark::shell::ALREADY_RUNNING_CAPTION),
                                     QString::fromUtf8(coinlark::shell::ALREADY_RUNNING_TEXT));
      }))
    return 0;

  coinlark::init_locations(coinlark::resolve_locations(coinlark::current_location_inputs()));
  coinlark::Coinlark widget;
  return widget.run();
}
