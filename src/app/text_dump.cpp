/*
 * Appends the card's label texts to a tab-separated file, at most one line for consecutive
 * refreshes within the same local minute. The factory gives a null pointer when recording is off,
 * so a caller must test it before passing refreshes on.
 */
#include "app/text_dump.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>

#include "ui/main_window.h"

namespace coinlark {

std::unique_ptr<TextDump> TextDump::from_environment() {
  const QString path = qEnvironmentVariable("COINLARK_DUMP_TEXTS");
  if (path.isEmpty()) return nullptr;
  auto dump = std::make_unique<TextDump>();
  dump->file_.setFileName(path);
  if (!dump->file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
  // This follows open() because the file may not exist before it.
  dump->file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return dump;
}

void TextDump::after_tick(Moment now, const ui::MainWindow& card) {
  using namespace std::chrono;
  const long long minute = floor<minutes>(now).time_since_epoch().count();
  // Inequality, not "later than": a clock set back from 14:05 to 14:03 is recorded too.
  if (minute == last_minute_) return;
  last_minute_ = minute;

  const local_days day = floor<days>(now);
  const year_month_day ymd{day};
  const hh_mm_ss<microseconds> t{now - day};
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02d.%06d",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(t.hours().count()),
                static_cast<int>(t.minutes().count()), static_cast<int>(t.seconds().count()),
                static_cast<int>(t.subseconds().count()));
  QByteArray line(stamp);
  const ui::MainWindow::Texts shown = card.texts();
  // The order here is the file's column order, so a change breaks whatever reads it by position.
  for (const QString& text :
       {shown.clock, shown.status, shown.today, shown.mini, shown.month, shown.month_hours,
        shown.pct, shown.remain, shown.date, shown.hourly}) {
    line += '\t';
    line += text.toUtf8();
  }
  line += '\n';
  file_.write(line);
  file_.flush();  // read by another process while this one runs
}

}  // namespace coinlark
