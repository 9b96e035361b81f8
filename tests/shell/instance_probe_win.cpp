// Test helper (Windows): one would-be instance of the widget, reduced to its
// start-up guard, run exactly as main() runs it.
//
// When the start may go on it prints "proceed" and keeps the mutex until its
// standard input ends (or it is killed), so the test decides when this
// instance goes away. When another instance runs, the notice goes to a
// stand-in for MessageBoxW that prints its arguments instead of waiting for
// a click, on one line with the text's line breaks written as \n:
//
//   notice owner=0 type=64 caption=Coinlark text=...
//
// then "refused", and the probe ends with status 0 as the widget does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/message_box_win.h"
#include "app/shell/shell.h"

namespace {

// Straight to the handle: the C runtime's text mode would add CRs.
void print_line(std::string_view line) {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  std::string bytes(line);
  bytes += '\n';
  DWORD written = 0;
  (void)::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string utf8(LPCWSTR wide) {
  const int needed = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 1) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), needed, nullptr, nullptr);
  out.pop_back();  // the terminating null
  return out;
}

int WINAPI print_box(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::string shown;
  for (const char c : utf8(text)) {
    if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  print_line("notice owner=" + std::to_string(reinterpret_cast<std::uintptr_t>(owner)) +
             " type=" + std::to_string(type) + " caption=" + utf8(caption) + " text=" + shown);
  return IDOK;
}

void wait_for_end_of_input() {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  char buf[64];
  DWORD n = 0;
  while (::ReadFile(in, buf, sizeof buf, &n, nullptr) && n > 0) {
  }
}

}  // namespace

int main() {
  using namespace coinlark::shell;
  if (!single_instance_guard([] { show_already_running_box(&print_box); })) {
    print_line("refused");
    return 0;
  }
  print_line("proceed");
  wait_for_end_of_input();
  return 0;
}
