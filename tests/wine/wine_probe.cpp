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
//                                         popup menu
//   coinlark_wine_probe shot TITLE FILE   a PNG of that window as it is on
//                                         the screen
//
// Exit status 0 when found, 1 when not (the suite polls), 2 for a mistake.
#include <windows.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring wide(const char* text) { return QString::fromLocal8Bit(text).toStdWString(); }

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
};

HWND find_top_level(const std::wstring& title, bool dialog) {
  Search search{title, dialog, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && title_of(window) == s->title &&
            is_dialog(window) == s->dialog) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string utf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

int show_window(const char* title) {
  HWND window = find_top_level(wide(title), false);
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
  return 0;
}

int show_box(const char* caption) {
  HWND box = find_top_level(wide(caption), true);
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

int shot(int argc, char** argv, const char* title, const char* file) {
  HWND window = find_top_level(wide(title), false);
  if (window == nullptr) return 1;
  RECT r{};
  GetWindowRect(window, &r);
  QGuiApplication app(argc, argv);
  const QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(
      0, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
      static_cast<int>(r.bottom - r.top));
  // Opaque: the card has no transparent pixels, and an alpha channel that
  // the screen happens to report would only make the file larger.
  return pixmap.toImage()
                 .convertToFormat(QImage::Format_RGB888)
                 .save(QString::fromLocal8Bit(file), "PNG")
             ? 0
             : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "window" && argc == 3) return show_window(argv[2]);
  if (verb == "box" && argc == 3) return show_box(argv[2]);
  if (verb == "menu" && argc == 2) return show_menu();
  if (verb == "shot" && argc == 4) return shot(argc, argv, argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: coinlark_wine_probe window TITLE | box CAPTION | menu | shot TITLE FILE\n");
  return 2;
}
