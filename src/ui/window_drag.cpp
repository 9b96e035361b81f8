#include "ui/window_drag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace coinlark::ui {

WindowDrag::WindowDrag(QWidget* window, const QList<QWidget*>& sources)
    : QObject(window),
      window_(window),
      sources_(sources),
      // A Wayland client cannot place its window; on X11 and Windows the
      // program moves it itself, exactly: the window system's move starts
      // from where the pointer is when it is asked, not from the press, and
      // would leave the window trailing by the drag distance.
      system_move_(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
  for (QWidget* w : sources_) w->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
  if (!sources_.contains(watched)) return false;
  switch (event->type()) {
    // A press soon after a tap comes as a double click; it starts a drag
    // all the same.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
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
  if (window_->windowHandle()->startSystemMove()) return true;
  // No system move here: follow the pointer by hand from now on.
  dragging_ = true;
  return false;
}

void WindowDrag::do_move(const QPoint& global) { window_->move(global - _drag); }

}  // namespace coinlark::ui
