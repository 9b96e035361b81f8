#pragma once
// The icon in the notification area with its menu: show/hide the widget,
// start at login (a check mark), hide the amounts (a check mark), and quit.
// Its tip says today's amount and the day's status. Its entries never do the work
// themselves; they post it to the event loop so it runs between other
// events, after the menu has closed.
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTimer;

namespace coinlark::tray {

class AreaWatch;

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  using Callback = std::function<void()>;
  using Probe = std::function<bool()>;
  using Setter = std::function<void(bool on)>;

  // How often a shown icon checks that the notification area is still
  // there, where the platform does not say when it goes (see start()).
  static constexpr int WATCH_INTERVAL_MS = 2000;

  // `context` receives the posted calls: they run on its thread and are
  // dropped if it is gone by then (null: this object). Nothing is shown yet.
  TrayIcon(QObject* context, Callback on_toggle, Callback on_quit, QObject* parent = nullptr);
  ~TrayIcon() override;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Whether the desktop offers a notification area at all.
  static bool facility_available();

  // Shows the icon and starts watching the notification area: by the
  // platform's word where it gives it (X11, Windows), so that nothing of the
  // program wakes while its card is hidden, else by asking every
  // WATCH_INTERVAL_MS, as also with a stand-in question
  // (set_facility_probe). When the area is missing already, lost() is
  // emitted before this returns.
  void start();

  // True while the icon is meant to be in the notification area: after
  // start(), until the quit entry or a loss.
  bool is_visible() const;
  // True once lost() has been emitted.
  bool is_lost() const { return lost_; }

  QSystemTrayIcon* icon() const { return icon_.get(); }
  QMenu* menu() const { return menu_.get(); }
  QAction* toggle_action() const { return toggle_action_; }
  QAction* autostart_action() const { return autostart_action_; }
  QAction* hide_amounts_action() const { return hide_amounts_action_; }
  QAction* quit_action() const { return quit_action_; }

  // Connects the start-at-login entry, which stays disabled until then: its
  // check mark shows `is_on()` each time the menu opens (the system's
  // answer, never a remembered one), and a click posts the new state to
  // `set_on`, after which the mark shows the system's answer again (so a
  // change that failed shows as none).
  void set_autostart(Probe is_on, Setter set_on);
  // Sets the check mark from the system's answer; the menu does this when
  // it opens.
  void refresh_autostart();

  // Connects the hide-the-amounts entry, which stays disabled until then: a
  // click posts the wished state to `set_on`. Its check mark is the
  // program's to set (mark_amounts_hidden), as Ctrl+H changes it too.
  void set_hide_amounts(Setter set_on);
  void mark_amounts_hidden(bool hidden);

  // The icon's tip; the platform is told only of a new text.
  void set_tip(const QString& text);

  // Replaces facility_available() as the watch's question (tests); the
  // watch then asks it every interval.
  void set_facility_probe(Probe probe);
  void set_watch_interval(int ms);
  // One look at the notification area; the watch calls this.
  void check_facility();

 signals:
  // The notification area went away or the icon has no picture. The icon
  // is hidden for good and the watch stopped; the owner should carry on as if
  // there had never been a tray, so the window cannot stay hidden.
  void lost();

 private:
  void on_activated(QSystemTrayIcon::ActivationReason reason);
  void stop_watching();
  void post(const Callback& work);
  void quit();

  QPointer<QObject> context_;
  Callback on_toggle_;
  Callback on_quit_;
  Probe probe_;
  // The icon refers to the menu, so it is declared after it and goes first.
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  QAction* toggle_action_ = nullptr;
  QAction* autostart_action_ = nullptr;
  QAction* hide_amounts_action_ = nullptr;
  QAction* quit_action_ = nullptr;
  Probe autostart_is_on_;
  Setter autostart_set_on_;
  Setter hide_amounts_set_on_;
  QTimer* watch_ = nullptr;
  // The platform's word that the area may have gone, where it gives it.
  std::unique_ptr<AreaWatch> area_watch_;
  bool probe_given_ = false;
  bool watching_ = false;  // from start() until the quit entry or a loss
  bool lost_ = false;
  // A double click arrives as Trigger then DoubleClick on most platforms but
  // as DoubleClick alone on some; this pairs them so it toggles once.
  bool trigger_awaits_pair_ = false;
};

}  // namespace coinlark::tray
