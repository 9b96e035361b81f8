#include "tray/tray_icon.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include "tray/area_watch.h"
#include "tray/icon_art.h"
#include "tray/menu_front.h"

namespace coinlark::tray {

TrayIcon::TrayIcon(QObject* context, Callback on_toggle, Callback on_quit, QObject* parent)
    : QObject(parent),
      context_(context ? context : this),
      on_toggle_(std::move(on_toggle)),
      on_quit_(std::move(on_quit)),
      probe_(&TrayIcon::facility_available) {
  menu_ = std::make_unique<QMenu>();
  toggle_action_ = menu_->addAction(QStringLiteral("열기/숨기기"));
  autostart_action_ = menu_->addAction(QStringLiteral("로그인할 때 시작"));
  autostart_action_->setCheckable(true);
  autostart_action_->setEnabled(false);
  hide_amounts_action_ = menu_->addAction(QStringLiteral("금액 가리기"));
  hide_amounts_action_->setCheckable(true);
  hide_amounts_action_->setEnabled(false);
  quit_action_ = menu_->addAction(QStringLiteral("종료"));
  // The default entry is shown bold and is what a click on the icon does.
  menu_->setDefaultAction(toggle_action_);
  connect(toggle_action_, &QAction::triggered, this, [this] { post(on_toggle_); });
  connect(quit_action_, &QAction::triggered, this, [this] { quit(); });
  connect(autostart_action_, &QAction::triggered, this, [this](bool checked) {
    // Qt has flipped the mark already; it stands for the wish until the
    // system's answer replaces it.
    QPointer<TrayIcon> self(this);
    const Setter set_on = autostart_set_on_;
    post([self, set_on, checked] {
      if (set_on) set_on(checked);
      if (self) self->refresh_autostart();
    });
  });
  connect(hide_amounts_action_, &QAction::triggered, this, [this](bool checked) {
    // Qt has flipped the mark; the program sets it again from what it did.
    const Setter set_on = hide_amounts_set_on_;
    post([set_on, checked] {
      if (set_on) set_on(checked);
    });
  });
  connect(menu_.get(), &QMenu::aboutToShow, this, &TrayIcon::refresh_autostart);
  // The menu's window is on the screen only once the show is through.
  connect(menu_.get(), &QMenu::aboutToShow, this,
          [this] { QTimer::singleShot(0, menu_.get(), [this] { bring_to_front(*menu_); }); });

  icon_ = std::make_unique<QSystemTrayIcon>();
  icon_->setObjectName(QStringLiteral("coinlark"));
  icon_->setIcon(QIcon(QPixmap::fromImage(make_icon_image(64))));
  icon_->setToolTip(QStringLiteral("Coinlark"));
  icon_->setContextMenu(menu_.get());
  connect(icon_.get(), &QSystemTrayIcon::activated, this, &TrayIcon::on_activated);

  watch_ = new QTimer(this);
  watch_->setInterval(WATCH_INTERVAL_MS);
  connect(watch_, &QTimer::timeout, this, &TrayIcon::check_facility);
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::facility_available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::start() {
  if (lost_) return;
  icon_->show();
  watching_ = true;
  // The platform's word comes while Qt is still dealing with the event that
  // brought it (on X11, before Qt itself has let go of the area): the look
  // is taken once Qt is done.
  if (!probe_given_ && !area_watch_)
    area_watch_ =
        AreaWatch::follow([this] { QTimer::singleShot(0, this, [this] { check_facility(); }); });
  if (!area_watch_) watch_->start();
  check_facility();
}

bool TrayIcon::is_visible() const { return icon_->isVisible(); }

void TrayIcon::set_facility_probe(Probe probe) {
  probe_ = std::move(probe);
  probe_given_ = true;
}

void TrayIcon::set_autostart(Probe is_on, Setter set_on) {
  autostart_is_on_ = std::move(is_on);
  autostart_set_on_ = std::move(set_on);
  autostart_action_->setEnabled(static_cast<bool>(autostart_is_on_ && autostart_set_on_));
  refresh_autostart();
}

void TrayIcon::refresh_autostart() {
  autostart_action_->setChecked(autostart_is_on_ && autostart_is_on_());
}

void TrayIcon::set_hide_amounts(Setter set_on) {
  hide_amounts_set_on_ = std::move(set_on);
  hide_amounts_action_->setEnabled(static_cast<bool>(hide_amounts_set_on_));
}

void TrayIcon::mark_amounts_hidden(bool hidden) { hide_amounts_action_->setChecked(hidden); }

void TrayIcon::set_tip(const QString& text) {
  if (icon_->toolTip() != text) icon_->setToolTip(text);
}

void TrayIcon::set_watch_interval(int ms) { watch_->setInterval(ms); }

void TrayIcon::check_facility() {
  // Only a shown icon can be lost; a hidden one was put away on purpose.
  if (lost_ || !watching_) return;
  // Qt keeps an icon marked visible while the notification area is gone (it
  // re-adds it should one come back), so only the area itself can tell. An
  // icon without a picture is shown as an empty slot no one can find.
  if (probe_() && !icon_->icon().isNull()) return;
  lost_ = true;
  stop_watching();
  icon_->hide();
  emit lost();
}

void TrayIcon::stop_watching() {
  watching_ = false;
  watch_->stop();
  area_watch_.reset();
}

void TrayIcon::on_activated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Trigger) {
    trigger_awaits_pair_ = true;
    toggle_action_->trigger();
  } else if (reason == QSystemTrayIcon::DoubleClick) {
    // The first click of this double click has toggled already.
    if (trigger_awaits_pair_) {
      trigger_awaits_pair_ = false;
      return;
    }
    toggle_action_->trigger();
  }
}

void TrayIcon::post(const Callback& work) {
  if (!work || !context_) return;
  QTimer::singleShot(0, context_.data(), work);
}

void TrayIcon::quit() {
  // The icon leaves the notification area at once, before the window goes,
  // and its disappearance is not a loss to report.
  stop_watching();
  icon_->hide();
  post(on_quit_);
}

}  // namespace coinlark::tray
