#include "ui/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QList>
#include <QWidget>

#include "ui/figure_view.h"
#include "ui/widgets.h"

namespace coinlark::ui {
namespace {

// A figure. Screen readers speak a label by its name, so the name is the
// figure itself; what the figure is ("오늘 번 금액") is its description, read
// with it where a reader describes the object it is on. The figure is also
// the label's text and value.
class FigureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit FigureAccessible(FigureView* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    // Qt would name a widget with a caption beside it after the caption.
    if (t == QAccessible::Value || t == QAccessible::Name) return figure();
    return QAccessibleWidget::text(t);
  }

  // Read-only text: no selection, no caret.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString f = figure();
    if (start < 0) start = 0;
    if (end < 0 || end > f.size()) end = static_cast<int>(f.size());
    return start >= end ? QString() : f.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(figure().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QString figure() const { return static_cast<const FigureView*>(widget())->text(); }
};

class PressLabelAccessible : public QAccessibleWidget {
 public:
  PressLabelAccessible(PressLabel* label, QAccessible::Role role)
      : QAccessibleWidget(label, role) {}
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) s = static_cast<const QLabel*>(widget())->text();
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) emit static_cast<PressLabel*>(widget())->pressed();
  }
};

QAccessibleInterface* accessible_for(const QString&, QObject* o) {
  // The card and the settings window, as windows (Qt would make a plain
  // top-level widget a "filler"), named by their titles.
  if (o->inherits("coinlark::ui::MainWindow"))
    return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::Window);
  if (o->inherits("coinlark::ui::SettingsDialog"))
    return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::Dialog);
  if (auto* link = qobject_cast<LinkLabel*>(o))
    return new PressLabelAccessible(link, QAccessible::Link);
  if (auto* glyph = qobject_cast<PressLabel*>(o))
    return new PressLabelAccessible(glyph, QAccessible::Button);
  if (auto* figure = qobject_cast<FigureView*>(o)) return new FigureAccessible(figure);
  return nullptr;
}

}  // namespace

// Qt offers each class name of an object, most derived first, to every
// factory; these classes are unknown to Qt's own, so ours decides for them.
void install_accessible_factory() {
  static const bool installed = [] {
    QAccessible::installFactory(accessible_for);
    return true;
  }();
  (void)installed;
}

void announce_shown(QWidget* w) {
  if (!QAccessible::isActive()) return;
  QList<QWidget*> widgets{w};
  widgets += w->findChildren<QWidget*>();
  for (QWidget* x : widgets) {
    QAccessibleInterface* old = QAccessible::queryAccessibleInterface(x);
    if (!old) continue;
    QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
  }
  for (QWidget* x : widgets) {
    QAccessibleEvent born(x, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&born);
  }
}

}  // namespace coinlark::ui
