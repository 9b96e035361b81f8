#pragma once
// Windows form of the second-start notice, declared apart from shell.h
// because only the Windows build has it: the program passes ::MessageBoxW,
// tests a function of their own that records the box instead of showing it.
#include <windows.h>

namespace coinlark::shell {

// The signature of ::MessageBoxW.
using MessageBoxFn = int(WINAPI*)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Passes the notice to `box`: no owner window (none exists yet), the text and
// caption in UTF-16, an information box with an OK button (type 64).
// Returns when `box` returns; its result is not used.
void show_already_running_box(MessageBoxFn box);

}  // namespace coinlark::shell
