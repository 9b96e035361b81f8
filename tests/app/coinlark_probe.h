#pragma once
// The tests' way to the main object's state, which the program itself keeps
// private: the record in force, the derived rates, the form and the tray.
#include <QTimer>

#include "app/coinlark.h"

namespace coinlark::testing {

class CoinlarkProbe {
 public:
  explicit CoinlarkProbe(const Coinlark& app) : app_(app) {}

  const Config& cfg() const { return app_.cfg; }
  const Schedule& derived() const { return app_.derived; }
  bool is_mini() const { return app_.is_mini; }
  tray::TrayIcon* tray_icon() const { return app_.tray_icon.data(); }
  // The refresh's own timer: set while a tick is to come.
  const QTimer* refresh_timer() const { return app_.tick_timer_.data(); }
  bool amounts_hidden() const { return app_.amounts_hidden; }
  // The tray tip's refresh, with a tray icon only.
  QTimer* tip_timer() const { return app_.tip_timer_.data(); }

 private:
  const Coinlark& app_;
};

inline CoinlarkProbe probe(const Coinlark& app) { return CoinlarkProbe(app); }

}  // namespace coinlark::testing
