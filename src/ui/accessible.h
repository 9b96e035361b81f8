#pragma once
// What screen readers are told of the card's own classes: the figures, the
// glyphs that act as buttons, the link and the two windows.

class QWidget;

namespace coinlark::ui {

// Installs the factory that describes them; called by their constructors,
// and by the window before anything is built.
void install_accessible_factory();

// Tells a listening screen reader that `w` and what it holds, just shown,
// are there to be read. A reader keeps what it once learned of an object,
// and of a widget shown again Qt tells it only that it is showing, not
// that it is visible: one first met while hidden would stay unread. So the
// widgets are announced as new objects.
void announce_shown(QWidget* w);

}  // namespace coinlark::ui
