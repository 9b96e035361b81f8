// Windows side of the shell layer: a named kernel mutex as the
// single-instance token, the system message box for the second-start notice,
// and the extended window style that gives a frameless window a taskbar
// button.
#include <windows.h>

#include <string>

#include "app/shell/message_box_win.h"
#include "app/shell/shell.h"
#include "app/shell/utf_win.h"

namespace coinlark::shell {

static_assert(ALREADY_EXISTS_ERROR == ERROR_ALREADY_EXISTS);
static_assert(TOOL_WINDOW_EX_STYLE == WS_EX_TOOLWINDOW);
static_assert(APP_WINDOW_EX_STYLE == WS_EX_APPWINDOW);
static_assert((MB_OK | MB_ICONINFORMATION) == 64);

Guard acquire_single_instance() noexcept {
  // A stale error code from earlier start-up work must not be mistaken for
  // "already exists" when the mutex turns out to be new.
  ::SetLastError(ERROR_SUCCESS);
  // The handle is deliberately neither tested nor closed: the mutex must
  // live as long as this process, and the system closes the handle when the
  // process ends, also after a crash.
  (void)::CreateMutexW(nullptr, FALSE, MUTEX_NAME_WIDE);
  return decide(::GetLastError());
}

void show_already_running_box(MessageBoxFn box) {
  const std::wstring text = widen(ALREADY_RUNNING_TEXT);
  const std::wstring caption = widen(ALREADY_RUNNING_CAPTION);
  // No owner window exists yet at this point of the start-up.
  (void)box(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

bool show_native_already_running_box() {
  show_already_running_box(&::MessageBoxW);
  return true;
}

bool enable_taskbar_button(std::uintptr_t native_window) {
  // The handle is the top-level frame itself, whose extended style decides
  // whether the taskbar lists it. The results are not tested: on failure the
  // window simply has no taskbar button.
  const HWND hwnd = reinterpret_cast<HWND>(native_window);
  const auto style = static_cast<std::uint32_t>(::GetWindowLongW(hwnd, GWL_EXSTYLE));
  (void)::SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(taskbar_ex_style(style)));
  return true;
}

}  // namespace coinlark::shell
