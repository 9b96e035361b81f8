// Reads the running program's windows as Windows itself sees them, for the
// Wine suite (wine_e2e.sh), which cannot ask X for what only Windows knows:
// extended window styles, a message box's own text, the registry.
//
//   coinlark_wine_probe window TITLE      "x y width height" and the
//                                         extended styles of the visible
//                                         top-level window TITLE that is
//                                         not a dialog box
//   coinlark_wine_probe box CAPTION       the text of the message box
//                                         CAPTION, UTF-8, as shown
//   coinlark_wine_probe menu              "x y width height" of the open
//                                         popup menu, and "keyboard=1"
//                                         when it has the keyboard's focus
//                                         (else "keyboard=0")
//   coinlark_wine_probe tip               the text of the tooltip shown now
//                                         (a tray icon's, as Windows holds
//                                         it), UTF-8
//   coinlark_wine_probe focus             the foreground window and the
//                                         window with the keyboard's focus
//                                         in its thread: title and class
//                                         of each, a line each
//   coinlark_wine_probe shot TITLE FILE   a PNG of the visible window TITLE
//                                         (not a dialog box, else one) as
//                                         it is on the screen
//   coinlark_wine_probe texts TITLE       the visible controls of the
//                                         visible window whose title begins
//                                         with TITLE (any class),
//                                         a line each: class, "[x]" or
//                                         "[ ]" for a check box, text
//   coinlark_wine_probe shortcut FILE     the target, arguments and working
//                                         folder of the shortcut FILE (.lnk),
//                                         a line each, read through the
//                                         shell's IShellLinkW
//   coinlark_wine_probe capture PROGRAM ARGS...
//                                         runs PROGRAM with its output on
//                                         handles given to it (as a script
//                                         or a shell's redirection does),
//                                         prints that output and ends with
//                                         its exit status
//
// Exit status 0 when found, 1 when not (the suite polls), 2 for a mistake.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The arguments as given, in UTF-16: main()'s are in the ANSI code page,
// which has no Hangul where the window titles have.
std::vector<std::wstring> wide_arguments() {
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> out(list, list + count);
  LocalFree(list);
  return out;
}

std::wstring class_of(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring title_of(HWND window) {
  std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1);
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// A message box is a window of the dialog class "#32770".
bool is_dialog(HWND window) { return class_of(window) == L"#32770"; }

struct Search {
  std::wstring title;
  bool dialog;
  HWND found;
  // A title that begins with `title` will do (a setup program names each
  // page in its title after the program's name).
  bool prefix = false;
};

HWND find_top_level(const std::wstring& title, bool dialog, bool prefix = false) {
  Search search{title, dialog, nullptr, prefix};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        const std::wstring shown = title_of(window);
        const bool named = s->prefix ? shown.rfind(s->title, 0) == 0 : shown == s->title;
        if (IsWindowVisible(window) && named && is_dialog(window) == s->dialog) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The window of that title whatever its class (a setup program's window is
// a dialog box), a window that is not a dialog first.
HWND find_any_top_level(const std::wstring& title) {
  HWND window = find_top_level(title, false);
  return window != nullptr ? window : find_top_level(title, true);
}

std::string utf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

int show_window(const std::wstring& title) {
  HWND window = find_top_level(title, false);
  if (window == nullptr) return 1;
  RECT r{};
  GetWindowRect(window, &r);
  const LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  std::printf("topmost=%d appwindow=%d toolwindow=%d caption=%d thickframe=%d\n",
              (ex & WS_EX_TOPMOST) != 0, (ex & WS_EX_APPWINDOW) != 0, (ex & WS_EX_TOOLWINDOW) != 0,
              (style & WS_CAPTION) == WS_CAPTION, (style & WS_THICKFRAME) != 0);
  return 0;
}

// Qt names the window class of a popup (a menu) after it.
int show_menu() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        if (IsWindowVisible(window) && class_of(window).find(L"Popup") != std::wstring::npos) {
          *reinterpret_cast<HWND*>(data) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  if (found == nullptr) return 1;
  RECT r{};
  GetWindowRect(found, &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  // Keys go to the focus window of the thread that has them: the menu
  // holds the keyboard when it is its own thread's focus window.
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  const bool keyboard = GetGUIThreadInfo(GetWindowThreadProcessId(found, nullptr), &thread) &&
                        thread.hwndFocus == found;
  std::printf("keyboard=%d\n", keyboard ? 1 : 0);
  return 0;
}

// Where Windows has the foreground and the keys, to say why a menu was lost.
int show_focus() {
  const HWND front = GetForegroundWindow();
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  const HWND keys =
      front != nullptr && GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &thread)
          ? thread.hwndFocus
          : nullptr;
  for (auto [what, window] : {std::pair{"foreground", front}, std::pair{"focus", keys}}) {
    if (window == nullptr)
      std::printf("%s: none\n", what);
    else
      std::printf("%s: \"%s\" (%s)\n", what, utf8(title_of(window)).c_str(),
                  utf8(class_of(window)).c_str());
  }
  return 0;
}

int show_box(const std::wstring& caption) {
  HWND box = find_top_level(caption, true);
  if (box == nullptr) return 1;
  // The text is the box's static control that holds words; the icon is a
  // static control too, without any.
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (class_of(child) == L"Static" && GetWindowTextLengthW(child) > 0) text = title_of(child);
  }
  // Windows keeps a message box's line breaks as CR LF.
  std::string out = utf8(text);
  std::string lf;
  for (char c : out) {
    if (c != '\r') lf += c;
  }
  std::fwrite(lf.data(), 1, lf.size(), stdout);
  return 0;
}

int shot(int argc, char** argv, const std::wstring& title, const std::wstring& file) {
  HWND window = find_any_top_level(title);
  if (window == nullptr) return 1;
  RECT r{};
  GetWindowRect(window, &r);
  QGuiApplication app(argc, argv);
  // Windows gives device pixels; Qt grabs in its own units, which on a
  // desktop of more than 96 dots an inch are larger.
  const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
  const auto logical = [ratio](LONG v) { return qRound(static_cast<qreal>(v) / ratio); };
  const QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(
      0, logical(r.left), logical(r.top), logical(r.right - r.left), logical(r.bottom - r.top));
  // Opaque: the card has no transparent pixels, and an alpha channel that
  // the screen happens to report would only make the file larger.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB888);
  // A window not yet painted is one colour: no picture of it yet (the
  // suite asks again).
  bool one_colour = true;
  for (int y = 0; y < image.height() && one_colour; ++y)
    for (int x = 0; x < image.width() && one_colour; ++x)
      one_colour = image.pixel(x, y) == image.pixel(0, 0);
  if (image.isNull() || one_colour) return 1;
  return image.save(QString::fromStdWString(file), "PNG") ? 0 : 2;
}

// Asked of another process's control with a time limit: a control whose
// thread is busy (or, under Wine, a rich-text box asked for its text across
// processes) must not hang the probe, which the suite polls.
bool ask(HWND control, UINT message, WPARAM w, LPARAM l, DWORD_PTR* answer) {
  return SendMessageTimeoutW(control, message, w, l, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, answer) !=
         0;
}

std::wstring control_text(HWND control) {
  DWORD_PTR length = 0;
  if (!ask(control, WM_GETTEXTLENGTH, 0, 0, &length) || length == 0) return {};
  std::vector<wchar_t> text(length + 1);
  DWORD_PTR got = 0;
  if (!ask(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &got))
    return {};
  return text.data();
}

// The tooltip on screen, whichever program shows it: a tray icon's is the
// shell's (under Wine its explorer.exe's), which keeps the text the program
// gave, cut where Windows cuts it.
int show_tip() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        if (IsWindowVisible(window) && class_of(window) == TOOLTIPS_CLASSW) {
          *reinterpret_cast<HWND*>(data) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  if (found == nullptr) return 1;
  const std::wstring text = control_text(found);
  if (text.empty()) return 1;
  std::printf("%s\n", utf8(text).c_str());
  return 0;
}

// Every visible control at any depth (a setup program's pages are dialogs
// inside its window), so a test can tell which page is up and whether a
// check box is ticked, as the person in front of it sees. A rich-text box
// (a licence) is named by its class alone.
int show_texts(const std::wstring& title) {
  HWND window = find_top_level(title, false, true);
  if (window == nullptr) window = find_top_level(title, true, true);
  if (window == nullptr) return 1;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM) -> BOOL {
        if (!IsWindowVisible(child)) return TRUE;
        const std::wstring kind = class_of(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        const LONG type = style & BS_TYPEMASK;
        const bool check_box =
            kind == L"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
        std::string mark;
        DWORD_PTR state = 0;
        if (check_box && ask(child, BM_GETCHECK, 0, 0, &state))
          mark = state == BST_CHECKED ? "[x] " : "[ ] ";
        std::string text =
            kind.rfind(L"RichEdit", 0) == 0 ? std::string() : utf8(control_text(child));
        for (char& c : text) {
          if (c == '\r' || c == '\n') c = ' ';
        }
        std::printf("%s\t%s%s\n", utf8(kind).c_str(), mark.c_str(), text.c_str());
        return TRUE;
      },
      0);
  return 0;
}

// Read as Explorer reads it: through the shell's link object, not by
// parsing the file, so a shortcut that Windows could not follow fails here.
int show_shortcut(const std::wstring& file) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  int status = 1;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
      wchar_t target[MAX_PATH] = {};
      wchar_t arguments[1024] = {};
      wchar_t folder[MAX_PATH] = {};
      if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ)) &&
          SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
          SUCCEEDED(link->GetArguments(arguments, 1024)) &&
          SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
        std::printf("%s\n%s\n%s\n", utf8(target).c_str(), utf8(arguments).c_str(),
                    utf8(folder).c_str());
        status = 0;
      }
      persist->Release();
    } else {
      status = 2;
    }
    link->Release();
  } else {
    status = 2;
  }
  CoUninitialize();
  return status;
}

int capture(const std::vector<std::wstring>& args) {
  std::wstring command_line;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (!command_line.empty()) command_line += L' ';
    command_line += L'"' + args[i] + L'"';
  }
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return 2;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 2;
  }
  CloseHandle(write_end);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    std::fwrite(buffer, 1, got, stdout);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 2;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(read_end);
  return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
  // Places and sizes in device pixels, as the user's screen has them: a
  // program that does not say it knows the desktop's density is told
  // scaled-down ones (Wine 10 does this as Windows does: a 150 % desktop's
  // card of 510 x 528 reads as 340 x 352).
  SetProcessDPIAware();
  const std::vector<std::wstring> args = wide_arguments();
  const std::wstring verb = args.size() > 1 ? args[1] : L"";
  if (verb == L"window" && args.size() == 3) return show_window(args[2]);
  if (verb == L"box" && args.size() == 3) return show_box(args[2]);
  if (verb == L"menu" && args.size() == 2) return show_menu();
  if (verb == L"tip" && args.size() == 2) return show_tip();
  if (verb == L"focus" && args.size() == 2) return show_focus();
  if (verb == L"shot" && args.size() == 4) return shot(argc, argv, args[2], args[3]);
  if (verb == L"texts" && args.size() == 3) return show_texts(args[2]);
  if (verb == L"shortcut" && args.size() == 3) return show_shortcut(args[2]);
  if (verb == L"capture" && args.size() > 2) return capture(args);
  std::fprintf(stderr,
               "usage: coinlark_wine_probe window TITLE | box CAPTION | menu | tip | focus | shot "
               "TITLE FILE | "
               "texts TITLE | shortcut FILE | capture PROGRAM ARGS...\n");
  return 2;
}
