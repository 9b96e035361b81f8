#pragma once
// What screen readers are told of the card's own classes: the figures, the
// glyphs that act as buttons, the link and the two windows.

namespace coinlark::ui {

// Installs the factory that describes them; called by their constructors,
// and by the window before anything is built.
void install_accessible_factory();

}  // namespace coinlark::ui
