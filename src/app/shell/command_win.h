#pragma once
// Windows form of the command line's texts, declared apart from command.h
// because only the Windows build has it: where a text goes, and the box it
// goes into handed in, so tests record the box instead of showing it.
#include <windows.h>

#include <string_view>

#include "app/shell/command.h"
#include "app/shell/message_box_win.h"

namespace coinlark::shell {

// Whether a text of the command line needs a message box: only when the
// program has no console window, was started without redirected standard
// handles (STARTF_USESTDHANDLES), and QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES
// is not set. The same test as Qt's command-line parser makes.
constexpr bool wants_message_box(bool has_console_window, bool has_std_handles,
                                 bool boxes_refused) noexcept {
  return !has_console_window && !has_std_handles && !boxes_refused;
}

// The box's type: OK, on top, brought to the front, with the information
// icon for Out and the error icon for Err.
constexpr unsigned command_line_box_type(Stream stream) noexcept {
  return 0x0u /* MB_OK */ | 0x40000u /* MB_TOPMOST */ | 0x10000u /* MB_SETFOREGROUND */ |
         (stream == Stream::Out ? 0x40u /* MB_ICONINFORMATION */ : 0x10u /* MB_ICONERROR */);
}

// show_command_line_text() with the box given: `box` gets no owner, the text
// without its final line break, the caption "Coinlark" and the type above.
void show_command_line_text_with(std::string_view utf8, Stream stream, MessageBoxFn box);

}  // namespace coinlark::shell
