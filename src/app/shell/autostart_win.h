#pragma once
// The Windows form of the start at login, declared apart from autostart.h
// because only the Windows build has it: the same operations with the
// program given and the two registry writes replaceable, so a test can have
// them refused as a locked-down machine refuses them.
#include <windows.h>

#include <string>

#include "app/shell/autostart.h"

namespace coinlark::shell {

// Under HKEY_CURRENT_USER: what Windows starts when this user logs in.
inline constexpr wchar_t RUN_KEY[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t RUN_VALUE[] = L"Coinlark";

// The writes to the Run key, as ::RegSetValueExW and ::RegDeleteValueW.
struct RunKeyWrites {
  LSTATUS(WINAPI* set_value)
  (HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
   DWORD size) = &::RegSetValueExW;
  LSTATUS(WINAPI* delete_value)(HKEY key, LPCWSTR name) = &::RegDeleteValueW;
};

// Full path of the running program; empty when the system cannot say.
std::wstring running_program_w();

// The value we write: the program's path in quotes, so a folder with a space
// in its name ("C:\Program Files") is not read as a program and arguments.
std::wstring run_command(const std::wstring& program);

// The program a Run value starts: the quoted first part, or the part before
// the first space when unquoted.
std::wstring run_command_program(const std::wstring& command);

// autostart_enabled() and set_autostart() for the program `program`.
bool autostart_enabled_for(const std::wstring& program);
AutostartChange set_autostart_for(const std::wstring& program, bool on,
                                  const RunKeyWrites& writes = {});

}  // namespace coinlark::shell
