#include <QApplication>
#include <QCoreApplication>
#include <QString>

#include "app/coinlark.h"
#include "app/command_line.h"
#include "app/platform_choice.h"
#include "app/program_arguments.h"
#include "app/program_clock.h"
#include "app/shell/shell.h"
#include "settings/locations.h"
#include "tray/icon_art.h"
#include "tray/tray_icon.h"
#include "ui/message_box.h"
#include "ui/qt_texts.h"

int main(int argc, char** argv) {
  // Help, version, the start at login and a mistyped command line need no
  // display: answered before the GUI is started, Qt's own options set aside.
  // The parser's QCoreApplication gets the program's name alone: given argv,
  // it would take its own -qmljsdebugger and that option's value out of it
  // at once, before the platform's options are read (Qt's order), and
  // QApplication below would never see them. argv stays whole for it.
  if (argc > 1) {
    int name_only_argc = 1;
    char* name_only_argv[] = {argv[0], nullptr};
    const QCoreApplication plain(name_only_argc, name_only_argv);
    if (const auto status = coinlark::answer_before_gui(coinlark::program_arguments(argc, argv)))
      return *status;
  }
  // On X11 the card repaints a few small labels at a time, and Qt's
  // shared-memory image path waits for the X server at every repaint: that
  // costs this widget more CPU (its own and the server's) than sending the
  // few changed pixels over the connection (bench/running_cost.sh). Qt reads
  // the switch once, when it opens the display; programs started later (the
  // web browser) do not inherit it.
  const bool shm_choice_given = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
  if (!shm_choice_given) qputenv("QT_XCB_NO_MITSHM", "1");
  const bool platform_asked = coinlark::ask_for_x11_first(argc, argv);
  // Qt takes its own options out of the arguments here.
  QApplication app(argc, argv);
  if (!shm_choice_given) qunsetenv("QT_XCB_NO_MITSHM");
  if (platform_asked) qunsetenv("QT_QPA_PLATFORM");
  // What Qt left is read again: an option set aside above that Qt does not
  // take here (-display off X11, -geometry where X11 does not lead) is a
  // mistake after all, and ends here with no window and no single-instance
  // token. Before Qt's Korean texts, so the parser's own words match the
  // English of the rest.
  if (const auto status = coinlark::answer_command_line(QCoreApplication::arguments()))
    return *status;
  // Before any box can appear: the second-start notice reads "확인" too.
  coinlark::ui::install_korean_qt_texts();
  // The main window's destruction ends the run, not the last window closing:
  // a window hidden to the tray must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  const bool tray_available = coinlark::tray::TrayIcon::facility_available() &&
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
  coinlark::Coinlark widget(tray_available, coinlark::program_clock());
  return widget.run();
}
