#pragma once
// Which of Qt's window-system plugins the program asks for on Linux. GNOME's
// Wayland compositor gives a Wayland client no way to place its window or to
// keep it above others, so the card would open wherever the compositor puts
// it and vanish under the next window; through Xwayland it keeps its place
// and stays on top. Qt 6.4 prefers its Wayland plugin whenever a Wayland
// session is there, so the program asks for X11 first itself, unless the
// user has chosen.

namespace coinlark {

// Qt's plugins in the order the program asks for them: X11 (in a Wayland
// session the compositor's Xwayland), then Wayland where no X server runs.
inline constexpr char X11_FIRST_PLATFORMS[] = "xcb;wayland";

// Whether the user has chosen Qt's plugin, read as Qt 6.4 reads it: a
// non-empty QT_QPA_PLATFORM (`env_value`, null when unset) or a
// "-platform NAME" / "--platform NAME" among Qt's options in the arguments
// (argv[0] is the program; app/qt_options.h). Qt takes no "-platform=NAME",
// so neither does this.
bool platform_chosen(const char* env_value, int argc, const char* const* argv);

// On Linux, when the user has chosen no plugin, sets QT_QPA_PLATFORM to
// X11_FIRST_PLATFORMS for QApplication to read and returns true: the caller
// unsets it again once QApplication is constructed, so that programs started
// later (the web browser) do not inherit it. Elsewhere it does nothing.
bool ask_for_x11_first(int argc, const char* const* argv);

}  // namespace coinlark
