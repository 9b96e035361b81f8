// Windows side of the command line's texts. A GUI program has no console of
// its own; it writes to the handles it was given (a pipe, a file, the
// console of a shell that redirected them) and shows a box otherwise.
#include "app/shell/command_win.h"

#include <windows.h>

#include <string>

#include "app/shell/command.h"
#include "app/shell/utf_win.h"

namespace coinlark::shell {

static_assert(command_line_box_type(Stream::Out) ==
              (MB_OK | MB_TOPMOST | MB_SETFOREGROUND | MB_ICONINFORMATION));
static_assert(command_line_box_type(Stream::Err) ==
              (MB_OK | MB_TOPMOST | MB_SETFOREGROUND | MB_ICONERROR));

void show_command_line_text_with(std::string_view utf8, Stream stream, MessageBoxFn box) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  const bool refused =
      ::GetEnvironmentVariableW(L"QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES", nullptr, 0) > 0;
  if (wants_message_box(::GetConsoleWindow() != nullptr,
                        (startup.dwFlags & STARTF_USESTDHANDLES) != 0, refused)) {
    std::string_view shown = utf8;
    if (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
    const std::wstring text = widen(shown);
    (void)box(nullptr, text.c_str(), L"Coinlark", command_line_box_type(stream));
    return;
  }
  const HANDLE out = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (::GetConsoleMode(out, &mode)) {
    // A console shows UTF-16 whatever its code page.
    const std::wstring text = widen(utf8);
    (void)::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } else {
    (void)::WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

void show_command_line_text(std::string_view utf8, Stream stream) {
  show_command_line_text_with(utf8, stream, &::MessageBoxW);
}

}  // namespace coinlark::shell
