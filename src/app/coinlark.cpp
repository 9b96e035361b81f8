#include "app/coinlark.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "app/shell/autostart.h"
#include "app/shell/shell.h"
#include "app/text_dump.h"
#include "app/wall_clock.h"
#include "engine/amount.h"
#include "engine/texts.h"
#include "engine/tick_view.h"
#include "engine/wake.h"
#include "settings/locations.h"
#include "settings/model.h"
#include "tray/icon_art.h"
#include "ui/message_box.h"

namespace coinlark {

namespace {

QString path_text(const std::filesystem::path& p) {
  return QString::fromStdU16String(p.u16string());
}

// Calls `shown` when the watched window is shown, from within show(): its
// widgets are visible then, its first picture is still to come. Calls
// `hidden` when it is hidden (the close glyph, the tray's entry), not when
// the window system merely covers or minimizes it.
class ShowHideWatch : public QObject {
 public:
  ShowHideWatch(QWidget* window, std::function<void()> shown, std::function<void()> hidden)
      : QObject(window), shown_(std::move(shown)), hidden_(std::move(hidden)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const auto* window = static_cast<QWidget*>(watched);
    if (e->type() == QEvent::Show && !e->spontaneous())
      shown_();
    else if (e->type() == QEvent::Hide && !window->isVisible())
      hidden_();
    return false;
  }

 private:
  std::function<void()> shown_;
  std::function<void()> hidden_;
};

}  // namespace

Coinlark::Coinlark(bool tray_available, Clock clock, tray::TrayIcon::Probe tray_probe)
    : tray_available_(tray_available),
      clock_(std::move(clock)),
      tray_probe_(std::move(tray_probe)) {
  if (!clock_) clock_ = [wall = std::make_shared<WallClock>()] { return wall->now(); };
  // A file that cannot be read at all starts on the defaults; the first save
  // keeps its bytes beside it and says where (see apply_and_close).
  cfg = load_config();
  // A hand-edited file may hold values no figure can be built from; run on
  // the defaults for those and say so, without touching the file.
  const CheckedSettings checked = check_settings(cfg);
  replaced_keys = keys_of(checked.problems);
  reset_to_defaults(cfg, replaced_keys);

  root = new ui::MainWindow();
  QObject::connect(root, &QObject::destroyed, qApp, [] { QCoreApplication::quit(); });
  if (tray_available_) {
    // Drawn at every size a desktop asks for, so a high-density screen gets
    // a crisp icon. Also the default of later windows (the settings window).
    _icon_photo = tray::make_app_icon();
    if (!_icon_photo.isNull()) {
      root->setWindowIcon(_icon_photo);
      QApplication::setWindowIcon(_icon_photo);
    }
  }
  settings_win = nullptr;
  _build_ui();
  _enable_taskbar_button();
  _setup_tray();
  recompute_derived(checked.pay);
  refresh_tip();

  text_dump_ = TextDump::from_environment();
  tick_timer_ = new QTimer(root);
  tick_timer_->setSingleShot(true);
  // A coarse timer may fire early, before the change it was set for.
  tick_timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(tick_timer_, &QTimer::timeout, root, [this] { update_loop(); });
  // Nothing of a hidden card can be seen, so nothing wakes it: the refresh
  // stops with its hiding and starts again, with the figures of that moment,
  // from within its showing, before its first picture, so no stale figure is
  // ever on screen (nor read out).
  new ShowHideWatch(
      root, [this] { update_loop(); },
      [this] {
        if (tick_timer_) tick_timer_->stop();
      });
  // The figures before anything else, shown or not; the showing refreshes
  // them and sets the first wake.
  update_loop();
  root->show();
  if (!replaced_keys.empty()) QTimer::singleShot(0, root, [this] { report_replaced_keys(); });
}

Coinlark::~Coinlark() { delete root.data(); }

int Coinlark::run() {
  if (!root) return 0;
  QApplication::exec();
  return 0;
}

void Coinlark::report_replaced_keys() {
  QString keys;
  for (const auto& k : replaced_keys) {
    if (!keys.isEmpty()) keys += QStringLiteral(", ");
    keys += QString::fromStdString(k);
  }
  ui::show_message(ui::MessageKind::Warning, root, QStringLiteral("설정 파일 오류"),
                   QStringLiteral("설정 파일의 일부 값을 쓸 수 없어 기본값으로 실행해요.\n"
                                  "항목: %1\n경로: %2")
                       .arg(keys, path_text(locations().CONFIG_PATH)));
}

void Coinlark::_build_ui() {
  QObject::connect(root, &ui::MainWindow::close_pressed, root, [this] { on_close(); });
  QObject::connect(root, &ui::MainWindow::min_pressed, root, [this] { toggle_mini(); });
  QObject::connect(root, &ui::MainWindow::gear_pressed, root, [this] { open_settings(); });
  QObject::connect(root, &ui::MainWindow::link_pressed, root,
                   [] { QDesktopServices::openUrl(QUrl(QStringLiteral(COINLARK_BLOG_URL))); });
  QObject::connect(root, &ui::MainWindow::hide_amounts_pressed, root,
                   [this] { toggle_amounts_hidden(); });
}

void Coinlark::_enable_taskbar_button() {
  // The shell reads the style when a window is shown: hide and show again
  // if it is on screen already, otherwise its first showing applies it.
  if (shell::enable_taskbar_button(static_cast<std::uintptr_t>(root->winId())) &&
      root->isVisible()) {
    root->hide();
    root->show();
  }
}

void Coinlark::_setup_tray() {
  if (!tray_available_) return;
  tray_icon = new tray::TrayIcon(
      root, [this] { toggle_visibility(); },
      [this] {
        if (root) root->deleteLater();
      },
      root);
  if (tray_probe_) tray_icon->set_facility_probe(tray_probe_);
  tray_icon->set_autostart(&shell::autostart_enabled, [this](bool on) { change_autostart(on); });
  tray_icon->set_hide_amounts([this](bool on) { set_amounts_hidden(on); });
  QObject::connect(tray_icon, &tray::TrayIcon::lost, root, [this] { on_tray_lost(); });
  // The tip's own wake: once a minute, hidden card or not.
  tip_timer_ = new QTimer(root);
  tip_timer_->setSingleShot(true);
  tip_timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(tip_timer_, &QTimer::timeout, root, [this] { refresh_tip(); });
  tray_icon->start();
}

void Coinlark::on_tray_lost() {
  // Without the notification area the hidden widget would have no way back:
  // behave as if there never was a tray, and show the widget again.
  if (tray_icon) tray_icon->deleteLater();
  tray_icon = nullptr;
  if (tip_timer_) tip_timer_->stop();
  if (root && root->isHidden()) show_card();
}

void Coinlark::show_card() {
  // The figures of this moment are written before the window lays itself
  // out and shows them (the showing refreshes them once more and sets the
  // next wake): the card comes back current, however long it was hidden.
  update_loop();
  root->show();
  root->raise();
}

void Coinlark::toggle_visibility() {
  if (!root) return;
  if (root->isHidden())
    show_card();
  else
    root->hide();
}

void Coinlark::change_autostart(bool on) {
  const shell::AutostartChange change = shell::set_autostart(on);
  if (change.ok) return;
  const QString what = on ? QStringLiteral("로그인할 때 시작을 켜지 못했어요.")
                          : QStringLiteral("로그인할 때 시작을 끄지 못했어요.");
  ui::show_message(
      ui::MessageKind::Warning, root, QStringLiteral("로그인할 때 시작"),
      QStringLiteral("%1\n위치: %2\n%3")
          .arg(what, QString::fromStdString(change.place), QString::fromStdString(change.reason)));
}

void Coinlark::on_close() {
  if (!root) return;
  if (tray_icon) {
    root->hide();
    return;
  }
  // The press that got us here is still being delivered to a child.
  root->deleteLater();
}

void Coinlark::toggle_mini() {
  is_mini = !is_mini;
  root->set_mini_form(is_mini);
  // The strip's tick sleeps through changes the card would show; the card
  // comes back with its figures of this moment, and the strip is woken for
  // its own amount from now on.
  update_loop();
}

void Coinlark::set_amounts_hidden(bool on) {
  amounts_hidden = on;
  if (tray_icon) tray_icon->mark_amounts_hidden(on);
  show_hourly_caption();
  // Masked or shown at once, and the wake follows what is still shown.
  update_loop();
  refresh_tip();
}

void Coinlark::toggle_amounts_hidden() { set_amounts_hidden(!amounts_hidden); }

void Coinlark::recompute_derived(const PayInputs& pay) {
  derived = derive_schedule(pay);
  show_hourly_caption();
}

void Coinlark::show_hourly_caption() {
  if (!root) return;
  if (amounts_hidden)
    root->set_hourly_caption(QString::fromStdString(hidden_hourly_caption()),
                             QString::fromStdString(hidden_hourly_spoken()));
  else
    root->set_hourly_caption(QString::fromStdString(hourly_caption(derived.HOURLY)));
}

void Coinlark::put_in_force(Config next, const PayInputs& pay) {
  cfg = std::move(next);
  recompute_derived(pay);
  // The tick in flight sleeps until a change of the old figures; the new
  // ones are shown now, and their own next change sets the wake.
  update_loop();
  refresh_tip();
}

void Coinlark::refresh_tip() {
  if (!tray_icon || !tip_timer_) return;
  const Moment now = clock_();
  try {
    const TickView v = make_tick_view(derived, now);
    tray_icon->set_tip(QString::fromStdString(
        tray_tip(amounts_hidden ? std::string(AMOUNT_MASK) : v.today_amount, v.status_label, now)));
  } catch (const std::exception&) {
    // A figure that cannot be computed keeps the last tip.
  }
  // Every part of the day begins on a whole minute, so the tip's minute is
  // also where its status changes. A timer that fires early refreshes the
  // same minute and is set again for the rest of it.
  const Moment minute = std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes{1};
  tip_timer_->start(std::chrono::ceil<std::chrono::milliseconds>(minute - now));
}

bool Coinlark::use_settings(const Config& next) {
  const CheckedSettings checked = check_settings(next);
  if (!checked.problems.empty()) return false;
  put_in_force(next, checked.pay);
  return true;
}

void Coinlark::draw_bar(double pct) { root->draw_bar(pct); }

void Coinlark::update_loop() {
  if (!root) return;
  // Hidden (or not yet shown), the card is refreshed when it is shown.
  const bool shown = root->isVisible();
  const Moment now = clock_();
  // Until the figures can be computed again, the usual beat.
  std::chrono::microseconds next = std::chrono::milliseconds(100);
  // The strip with its amount hidden shows nothing that changes.
  const bool still = is_mini && amounts_hidden;
  try {
    TickView v = make_tick_view(derived, now);
    if (amounts_hidden) v = hide_amounts(std::move(v));
    root->show_tick(v);
    // Sleep until something shown changes, but never less than the beat.
    if (!still)
      next = next_tick_delay(derived, now, root->bar_draw_width(), std::chrono::milliseconds(100),
                             is_mini          ? Form::strip
                             : amounts_hidden ? Form::masked_card
                                              : Form::card);
  } catch (const std::exception&) {
    // A figure that cannot be computed must not stop the refresh.
  }
  // Every refresh, shown or not: a hidden card that is refreshed all the
  // same is then seen in the record (scripts/test.d/30-screen-reader).
  if (text_dump_) text_dump_->after_tick(now, *root);
  if (!shown || still) {
    tick_timer_->stop();
    return;
  }
  // Rounded up, so the tick never wakes just before the change it waits for.
  tick_timer_->start(std::chrono::ceil<std::chrono::milliseconds>(next));
}

std::chrono::milliseconds Coinlark::next_tick_in() const {
  return std::chrono::milliseconds(tick_timer_->interval());
}

void Coinlark::open_settings() {
  if (settings_win) {
    // A minimized dialog comes back too: without a taskbar nothing else can
    // bring it back.
    settings_win->setWindowState(settings_win->windowState() & ~Qt::WindowMinimized);
    settings_win->show();
    settings_win->raise();
    settings_win->activateWindow();
    return;
  }
  const ui::SettingsDialog::Values v = entries_of(cfg);
  settings_win = new ui::SettingsDialog(root, v);
  QObject::connect(settings_win, &ui::SettingsDialog::apply_requested, settings_win,
                   [this] { apply_and_close(); });
  QObject::connect(settings_win, &ui::SettingsDialog::close_requested, settings_win,
                   [this] { on_settings_close(); });
  settings_win->show();
}

void Coinlark::apply_and_close() {
  if (!settings_win) return;
  Applied applied = apply_entries(cfg, settings_win->values());
  if (!applied.next) {
    ui::show_message(ui::MessageKind::Error, settings_win, QStringLiteral("입력 오류"),
                     QStringLiteral("금액과 시간(HH:MM) 형식을 다시 확인해주세요."));
    settings_win->point_at(applied.problems.front().key);
    return;
  }

  const SaveResult result = save_settings(*applied.next);
  put_in_force(std::move(*applied.next), applied.pay);
  // Owned by the settings window, which is still open and stays on top: a
  // box owned by the card could end up hidden behind it.
  if (!result.saved)
    ui::show_message(ui::MessageKind::Warning, settings_win, QStringLiteral("저장 실패"),
                     QString::fromStdString(save_failure_message(locations().CONFIG_PATH)));
  if (result.damaged_copy) report_damaged_copy(*result.damaged_copy, settings_win);
  on_settings_close();
}

void Coinlark::report_damaged_copy(const std::filesystem::path& copy, QWidget* owner) {
  ui::show_message(ui::MessageKind::Warning, owner, QStringLiteral("설정 파일 보관"),
                   QStringLiteral("읽을 수 없던 설정 파일을 바꾸기 전에 따로 보관했어요.\n경로: %1")
                       .arg(path_text(copy)));
}

void Coinlark::on_settings_close() {
  if (!settings_win) return;
  ui::SettingsDialog* dlg = settings_win;
  settings_win = nullptr;
  dlg->hide();
  dlg->deleteLater();
}

}  // namespace coinlark
