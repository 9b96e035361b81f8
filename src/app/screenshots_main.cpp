// Renders the widget at a fixed moment and salary into PNG files, offscreen,
// for the README: full card, mini strip and the settings window, the card
// of a large salary on a month's last evening, and the card and the strip
// with their amounts hidden.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "app/coinlark.h"
#include "settings/config.h"
#include "settings/locations.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [DEVICE_PIXEL_RATIO]\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (argc > 2) qputenv("QT_SCALE_FACTOR", argv[2]);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  // Never the user's own settings: a throw-away folder with a known salary.
  QTemporaryDir appdata;
  qputenv("APPDATA", appdata.path().toLocal8Bit());
  coinlark::init_locations(coinlark::resolve_locations(coinlark::current_location_inputs()));
  coinlark::Config cfg = DEFAULT_CONFIG;
  cfg[coinlark::keys::SALARY_AMOUNT] = 3000000.0;
  if (!coinlark::save_config(cfg)) return 1;

  coinlark::Moment now = coinlark::make_moment(2025, 3, 12, 14, 0);
  coinlark::Coinlark widget(/*tray_available=*/false, [&now] { return now; });
  QDir().mkpath(out);
  auto shoot = [&](QWidget* w, const char* name) {
    QApplication::processEvents();
    const QString path = out + QLatin1Char('/') + QLatin1String(name);
    if (!w->grab().save(path)) std::exit(1);
    std::printf("%s\n", qPrintable(path));
  };
  shoot(widget.card(), "widget-full.png");
  widget.toggle_mini();
  widget.update_loop();
  shoot(widget.card(), "widget-mini.png");
  widget.toggle_mini();
  widget.open_settings();
  shoot(widget.settings_window(), "settings.png");
  widget.on_settings_close();

  // Long figures are drawn smaller, never cut.
  cfg[coinlark::keys::SALARY_MODE] = coinlark::salary_mode_name(coinlark::SalaryMode::annual);
  cfg[coinlark::keys::SALARY_AMOUNT] = 150000000000.0;
  now = coinlark::make_moment(2025, 3, 31, 17, 59, 59);
  if (!widget.use_settings(cfg)) return 1;
  QApplication::processEvents();
  shoot(widget.card(), "widget-large-salary.png");
  widget.toggle_mini();
  widget.update_loop();
  shoot(widget.card(), "widget-large-salary-mini.png");

  // "금액 가리기", at the first pictures' moment and salary: last, so the
  // pictures before are taken as they always were.
  cfg[coinlark::keys::SALARY_MODE] = coinlark::salary_mode_name(coinlark::SalaryMode::monthly);
  cfg[coinlark::keys::SALARY_AMOUNT] = 3000000.0;
  now = coinlark::make_moment(2025, 3, 12, 14, 0);
  widget.toggle_mini();
  if (!widget.use_settings(cfg)) return 1;
  widget.set_amounts_hidden(true);
  QApplication::processEvents();
  shoot(widget.card(), "widget-hidden-amounts.png");
  widget.toggle_mini();
  widget.update_loop();
  shoot(widget.card(), "widget-hidden-amounts-mini.png");
  return 0;
}
