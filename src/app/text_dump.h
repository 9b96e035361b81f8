#pragma once
// An optional record of what the card shows, for following the real
// program from outside (the simulated-month test does). Off unless the
// environment variable COINLARK_DUMP_TEXTS names a file; then, at the first
// refresh and at every refresh whose clock reading is in another minute than
// the last one recorded, one line is appended to that file:
//
//   moment<TAB>clock<TAB>status<TAB>today<TAB>mini<TAB>month<TAB>month hours
//   <TAB>percent<TAB>remaining<TAB>date<TAB>hourly
//
// where moment is the reading the refresh used (2025-03-12T14:00:00.000000)
// and the rest are the labels' texts as shown. The file is written only
// where the user's own environment points, readable by its owner only.
#include <QFile>
#include <memory>

#include "engine/moment.h"

namespace coinlark {

namespace ui {
class MainWindow;
}

class TextDump {
 public:
  // None when the variable is unset or empty, or the file cannot be opened.
  static std::unique_ptr<TextDump> from_environment();

  void after_tick(Moment now, const ui::MainWindow& card);

 private:
  QFile file_;
  long long last_minute_ = -1;
};

}  // namespace coinlark
