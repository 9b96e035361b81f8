#pragma once
// Moving a window without a title bar by dragging some of its widgets.
#include <QList>
#include <QObject>
#include <QPoint>

class QWidget;

namespace coinlark::ui {

// The grabbed point stays under the pointer from the first motion on. A
// tap (press and release, no motion past the drag distance) moves nothing.
// Where only the window system can move the window (Wayland) it is asked
// to, once the pointer has really moved with the button down: asked at the
// press, a tap would glue the window to the pointer.
class WindowDrag : public QObject {
  Q_OBJECT
 public:
  // Presses of the primary button on `sources` drag `window`.
  WindowDrag(QWidget* window, const QList<QWidget*>& sources);

  // Whether the window system is asked to move the window (tests).
  void set_system_move_enabled(bool on) { system_move_ = on; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void start_move(const QPoint& global);
  // True when the motion is taken care of: too short to be a drag yet, or
  // the window system now moves the window.
  bool hand_over_to_system(const QPoint& global);
  void do_move(const QPoint& global);

  QWidget* window_;
  QList<QWidget*> sources_;
  QPoint _drag{0, 0};  // the grabbed point, from the window's corner
  QPoint press_at_;
  bool dragging_ = false;
  bool system_pending_ = false;  // pressed; the system's move not asked for yet
  bool system_move_;
};

}  // namespace coinlark::ui
