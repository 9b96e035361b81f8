// Test helper (Windows): the command line's Qt-free half in a GUI program,
// as coinlark.exe is one, so that where its texts go is decided from a real
// process's start-up (a console, redirected handles, or neither).
//
//   shell_command_probe_win REQUEST [BOX_FILE]
//
// REQUEST stands for what Qt's parser made of the arguments: help, version,
// mistake, on, off, on-refused, off-refused (the last two have every registry
// write refused). The start at login is this probe's own. A message box is
// never shown: its owner, type, caption and text go to BOX_FILE (UTF-8, one
// line, line breaks as \n); without BOX_FILE a box ends the probe with
// status 99. The probe's exit status is the one carry_out() gives.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "app/shell/autostart_win.h"
#include "app/shell/command.h"
#include "app/shell/command_win.h"
#include "app/shell/utf_win.h"

namespace {

using coinlark::shell::Command;

std::wstring box_file;

LSTATUS WINAPI refuse_set(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD) {
  return ERROR_ACCESS_DENIED;
}
LSTATUS WINAPI refuse_delete(HKEY, LPCWSTR) { return ERROR_ACCESS_DENIED; }

int WINAPI record_box(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (box_file.empty()) ::ExitProcess(99);
  std::string line = "box owner=" + std::to_string(reinterpret_cast<std::uintptr_t>(owner)) +
                     " type=" + std::to_string(type) +
                     " caption=" + coinlark::shell::narrow(caption) + " text=";
  for (const char c : coinlark::shell::narrow(text))
    line += c == '\n' ? std::string("\\n") : std::string(1, c);
  line += '\n';
  const HANDLE file = ::CreateFileW(box_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ::ExitProcess(98);
  DWORD written = 0;
  (void)::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  ::CloseHandle(file);
  return IDOK;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) return 97;
  const std::wstring request = argv[1];
  if (argc > 2) box_file = argv[2];

  Command command;
  bool refused = false;
  if (request == L"help") {
    command = {Command::Kind::ShowHelp, "Usage: coinlark [options]\n  --help\n"};
  } else if (request == L"version") {
    command = {Command::Kind::ShowVersion, "coinlark 9.8.7\n"};
  } else if (request == L"mistake") {
    command = {Command::Kind::Mistake, "coinlark: Unknown option 'x'.\n"};
  } else if (request == L"on" || request == L"on-refused") {
    command = {Command::Kind::AutostartOn, ""};
    refused = request == L"on-refused";
  } else if (request == L"off" || request == L"off-refused") {
    command = {Command::Kind::AutostartOff, ""};
    refused = request == L"off-refused";
  } else {
    return 96;
  }
  coinlark::shell::RunKeyWrites writes;
  if (refused) {
    writes.set_value = &refuse_set;
    writes.delete_value = &refuse_delete;
  }
  const std::wstring self = coinlark::shell::running_program_w();
  const auto status = coinlark::shell::carry_out(
      command,
      [](std::string_view text, coinlark::shell::Stream stream) {
        coinlark::shell::show_command_line_text_with(text, stream, &record_box);
      },
      [&](bool on) { return coinlark::shell::set_autostart_for(self, on, writes); });
  return status.value_or(95);
}
