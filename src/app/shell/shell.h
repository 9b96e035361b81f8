#pragma once
// The two places where the borderless widget meets the desktop shell: a guard
// that refuses a second running instance, and the extended window style that
// gives the frameless window a taskbar button. Both are niceties: when the
// system offers no way to do them they report "carry on" and do nothing, and
// the rest of the program never depends on them. Qt-free, so the decisions
// can be tested without a display.
#include <cstdint>
#include <functional>

namespace coinlark::shell {

// Name of the single-instance token. On Windows it is a mutex in the global
// kernel-object namespace, so one instance runs per machine, not per session.
inline constexpr char MUTEX_NAME_UTF8[] = "Global\\CoinlarkWidget_SingleInstance_Mutex";
inline constexpr wchar_t MUTEX_NAME_WIDE[] = L"Global\\CoinlarkWidget_SingleInstance_Mutex";

// Caption and text of the box a second start shows before it ends (UTF-8).
inline constexpr char ALREADY_RUNNING_CAPTION[] = "Coinlark";
inline constexpr char ALREADY_RUNNING_TEXT[] =
    "Coinlark가 이미 실행 중이에요.\n작업표시줄이나 트레이 아이콘을 확인해주세요.";

// Windows values, spelled out here so that the pure functions below compile
// everywhere; the Windows build checks them against the system headers.
// (Named apart from the SDK's macros so that including <windows.h> first
// does not rewrite them.)
inline constexpr unsigned long ALREADY_EXISTS_ERROR = 183;     // ERROR_ALREADY_EXISTS
inline constexpr std::uint32_t TOOL_WINDOW_EX_STYLE = 0x80;    // WS_EX_TOOLWINDOW
inline constexpr std::uint32_t APP_WINDOW_EX_STYLE = 0x40000;  // WS_EX_APPWINDOW

enum class Guard { Proceed, AlreadyRunning };

// What the guard concludes from the error code read right after creating the
// named mutex. Only "it already existed" means another instance runs; any
// other failure must not keep the widget from starting.
constexpr Guard decide(unsigned long last_error) noexcept {
  return last_error == ALREADY_EXISTS_ERROR ? Guard::AlreadyRunning : Guard::Proceed;
}

// Takes the single-instance token and holds it until the process ends; it is
// never released by the program, and the system drops it with the process,
// also after a crash. AlreadyRunning only when another process holds it; any
// failure to take it gives Proceed. Never throws.
Guard acquire_single_instance() noexcept;

// The start-up's guard step: takes the token, and when another instance holds
// it, hands the second-start notice to `notify_already_running` (which
// returns once the user dismissed it) and returns false; the caller then ends
// the process with exit status 0, before it touches anything else. True: the
// start goes on. The notice is a parameter so that a test can answer it
// without a modal box blocking the run.
bool single_instance_guard(const std::function<void()>& notify_already_running);

// Shows the second-start notice in the system's own message box and returns
// true once the user dismissed it. Returns false where there is no native box;
// the caller then shows ALREADY_RUNNING_CAPTION and ALREADY_RUNNING_TEXT in
// the toolkit's information box.
bool show_native_already_running_box();

// Extended window style with a taskbar button: the tool-window bit cleared,
// the app-window bit set, every other bit kept.
constexpr std::uint32_t taskbar_ex_style(std::uint32_t style) noexcept {
  return (style & ~TOOL_WINDOW_EX_STYLE) | APP_WINDOW_EX_STYLE;
}

// Applies taskbar_ex_style to the top-level window `native_window` (the
// native handle of the top-level widget itself, e.g. QWidget::winId()).
// Returns true when the style was set; the caller must then hide and show the
// window, because the shell reads the style only when the window is shown.
// Returns false, having done nothing, where the system has no such style.
bool enable_taskbar_button(std::uintptr_t native_window);

}  // namespace coinlark::shell
