#include "ui/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace coinlark::ui {

WindowDrag::WindowDrag(QWidget* window, const QList<QWidget*>& sources)
    : QObject(window), window_(window), sources_(sources) {
  for (QWidget* w : sources_) w->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
  if (!sources_.contains(watched)) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) break;
      start_move(me->globalPosition().toPoint());
      return true;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (!(me->buttons() & Qt::LeftButton)) break;
      if (system_pending_ && hand_over_to_system(me->globalPosition().toPoint())) return true;
      if (!dragging_) break;
      do_move(me->globalPosition().toPoint());
      return true;
    }
    case QEvent::MouseButtonRelease:
      dragging_ = false;
      system_pending_ = false;
      break;
    default:
      break;
  }
  return false;
}

void WindowDrag::start_move(const QPoint& global) {
  // The offset is taken from the window's own corner, so the grabbed point
  // stays under the pointer from the first motion on.
  _drag = global - window_->pos();
  press_at_ = global;
  system_pending_ = system_move_ && window_->windowHandle() != nullptr;
  dragging_ = !system_pending_;
}

bool WindowDrag::hand_over_to_system(const QPoint& global) {
  if ((global - press_at_).manhattanLength() < QApplication::startDragDistance())
    return true;  // not a drag yet
  system_pending_ = false;
  // The window system moves the window with the pointer from where the
  // pointer is now, not from the press: the window is first put where the
  // drag has taken it so far, or it would trail by the drag distance.
  do_move(global);
  if (window_->windowHandle()->startSystemMove()) return true;
  // No system move here: follow the pointer by hand from now on.
  dragging_ = true;
  return false;
}

void WindowDrag::do_move(const QPoint& global) { window_->move(global - _drag); }

}  // namespace coinlark::ui
