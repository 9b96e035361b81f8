#pragma once
// Shared set-up for tests of the main object: a throw-away settings folder,
// a clock the test sets, and message boxes that are recorded, not shown.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/coinlark.h"
#include "coinlark_probe.h"
#include "main_window_probe.h"
#include "settings/locations.h"
#include "ui/message_box.h"

namespace coinlark::testing {

struct Shown {
  ui::MessageKind kind;
  QString title;
  QString text;
};

class AppHarness {
 public:
  AppHarness() {
    qputenv("APPDATA", dir.path().toUtf8());
    init_locations(resolve_locations(current_location_inputs()));
    ui::set_message_hook([this](ui::MessageKind k, QWidget*, const QString& t, const QString& x) {
      messages.push_back({k, t, x});
    });
  }
  ~AppHarness() {
    app.reset();
    ui::set_message_hook({});
  }

  void write_settings(const std::string& text) {
    std::ofstream(locations().CONFIG_PATH, std::ios::binary) << text;
  }
  std::string settings_text() const {
    std::ifstream in(locations().CONFIG_PATH, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  Coinlark& start() {
    app = std::make_unique<Coinlark>(/*tray_available=*/false, [this] { return now; });
    app->card()->set_system_move_enabled(false);
    return *app;
  }

  // The running card's widgets.
  ui::MainWindowProbe card() const { return ui::MainWindowProbe(*app->card()); }

  // Lets queued work (deferred deletes, zero-delay calls) run.
  static void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  QTemporaryDir dir;
  Moment now = make_moment(2025, 3, 12, 14, 0);
  std::vector<Shown> messages;
  std::unique_ptr<Coinlark> app;
};

inline const std::string MONTHLY_3M =
    "{\n  \"salary_mode\": \"monthly\",\n  \"salary_amount\": 3000000.0\n}";

}  // namespace coinlark::testing
