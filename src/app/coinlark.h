#pragma once
// The one main object: owns the settings, the derived rates, the window and
// (where there is one) the tray icon for the whole run.
#include <QIcon>
#include <QPointer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/day_state.h"
#include "engine/moment.h"
#include "engine/schedule.h"
#include "settings/config.h"
#include "tray/tray_icon.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"

class QTimer;

namespace coinlark {

class TextDump;

// True when both the tray and the drawn icon can be had; set once at start.
extern bool TRAY_AVAILABLE;

using Clock = std::function<Moment()>;

class Coinlark {
 public:
  // Builds everything and runs the first tick; run() then enters the event
  // loop. `clock`, when given, replaces the local wall clock and `tray_probe` the question
  // whether a notification area is there (tests).
  explicit Coinlark(Clock clock = {}, tray::TrayIcon::Probe tray_probe = {});
  ~Coinlark();
  Coinlark(const Coinlark&) = delete;
  Coinlark& operator=(const Coinlark&) = delete;

  // Runs the event loop until the main window is destroyed; returns 0.
  int run();

  Config cfg;
  bool is_mini = false;
  QPointer<tray::TrayIcon> tray_icon;  // none without a notification area
  QPointer<ui::MainWindow> root;
  QIcon _icon_photo;
  QPointer<ui::SettingsDialog> settings_win;
  Schedule derived;  // WORK_START … DAILY_WAGE_FULL

  // Keys of the loaded file that could not be used and run on defaults.
  std::vector<std::string> replaced_keys;

  void _build_ui();
  void _bind_drag();
  void _enable_taskbar_button();
  void _setup_tray();

  void toggle_visibility();
  // Turns the start at login on or off; a failure is shown in a warning box
  // and changes nothing.
  void change_autostart(bool on);
  void on_close();
  void toggle_mini();

  // Throws (InvalidTime, std::invalid_argument) before changing anything
  // when a stored value cannot be used.
  void recompute_derived();
  DayState compute_state(Moment now) const;
  double compute_month_earned(Moment now, double today_earned) const;
  double compute_month_seconds(Moment now, double today_seconds) const;

  void draw_bar(double pct);
  void update_loop();
  // How long until the next tick, as the last tick set it.
  std::chrono::milliseconds next_tick_in() const;

  void open_settings();
  void apply_and_close();
  void on_settings_close();

 private:
  void report_replaced_keys();
  // Where the damaged file the last save replaced was kept.
  void report_damaged_copy(const std::filesystem::path& copy, QWidget* owner);
  void on_tray_lost();

  Clock clock_;
  tray::TrayIcon::Probe tray_probe_;
  QTimer* tick_timer_ = nullptr;
  std::unique_ptr<TextDump> text_dump_;  // only when COINLARK_DUMP_TEXTS is set
};

}  // namespace coinlark
