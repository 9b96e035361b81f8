// Reads a running program's window as a Windows screen reader does: through
// UI Automation's COM client, the whole subtree of the window's element,
// with each element's control type, name and value. A screen reader hears
// nothing that is not there.
//
//   coinlark_uia_client TITLE   every element under the visible top-level
//                               window TITLE (the window's own first), a
//                               line each: control type, name, value,
//                               separated by tabs, UTF-8
//
// Exit status 0 when read, 1 when there is no such window (the suite polls),
// 2 when UI Automation cannot be had or answers with an error.
//
// Built apart from the program (scripts/test.d/20-windows builds it in the
// Debian 13 root): Debian 12's MinGW-w64 headers lack IUIAutomation. Wine 10
// implements no tree walker of the raw or control view (a null walker);
// FindAll over the subtree works, and lists the elements in tree order.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shellapi.h>
#include <uiautomation.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string utf8(const wchar_t* text, int length) {
  if (text == nullptr || length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// A BSTR as one line: the suite reads a line an element, so a break inside
// a name could pass for an element of its own.
std::string line_of(BSTR text) {
  std::string out = utf8(text, text == nullptr ? 0 : static_cast<int>(SysStringLen(text)));
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return out;
}

// The names a screen reader gives the control types, for those a window of
// this program has; any other is printed by its number.
std::string type_name(CONTROLTYPEID type) {
  static const std::vector<std::pair<CONTROLTYPEID, const char*>> names{
      {UIA_ButtonControlTypeId, "Button"},
      {UIA_CheckBoxControlTypeId, "CheckBox"},
      {UIA_EditControlTypeId, "Edit"},
      {UIA_GroupControlTypeId, "Group"},
      {UIA_HyperlinkControlTypeId, "Hyperlink"},
      {UIA_ImageControlTypeId, "Image"},
      {UIA_PaneControlTypeId, "Pane"},
      {UIA_ProgressBarControlTypeId, "ProgressBar"},
      {UIA_RadioButtonControlTypeId, "RadioButton"},
      {UIA_TextControlTypeId, "Text"},
      {UIA_TitleBarControlTypeId, "TitleBar"},
      {UIA_WindowControlTypeId, "Window"},
      {UIA_CustomControlTypeId, "Custom"},
  };
  for (const auto& [id, name] : names) {
    if (id == type) return name;
  }
  return "type " + std::to_string(type);
}

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

HWND find_window(const std::wstring& title) {
  Search search{title};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1);
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
        if (IsWindowVisible(window) && s->title == text.data()) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One element's line. The value is the element's Value property where it
// has one (an edit field's text), else empty: asked as a property, which
// Wine's client answers, rather than through the Value pattern's object.
bool print_element(IUIAutomationElement* element) {
  CONTROLTYPEID type = 0;
  BSTR name = nullptr;
  if (FAILED(element->get_CurrentControlType(&type)) || FAILED(element->get_CurrentName(&name)))
    return false;
  std::string value;
  VARIANT held;
  VariantInit(&held);
  if (SUCCEEDED(element->GetCurrentPropertyValue(UIA_ValueValuePropertyId, &held)) &&
      held.vt == VT_BSTR)
    value = line_of(held.bstrVal);
  VariantClear(&held);
  std::printf("%s\t%s\t%s\n", type_name(type).c_str(), line_of(name).c_str(), value.c_str());
  SysFreeString(name);
  return true;
}

int read_window(const std::wstring& title) {
  HWND window = find_window(title);
  if (window == nullptr) return 1;
  IUIAutomation* automation = nullptr;
  if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                              reinterpret_cast<void**>(&automation)))) {
    std::fprintf(stderr, "coinlark_uia_client: no UI Automation client (CUIAutomation)\n");
    return 2;
  }
  int status = 2;
  IUIAutomationElement* top = nullptr;
  IUIAutomationCondition* every = nullptr;
  IUIAutomationElementArray* found = nullptr;
  int count = 0;
  if (SUCCEEDED(automation->ElementFromHandle(window, &top)) && top != nullptr &&
      SUCCEEDED(automation->CreateTrueCondition(&every)) &&
      SUCCEEDED(top->FindAll(TreeScope_Subtree, every, &found)) && found != nullptr &&
      SUCCEEDED(found->get_Length(&count))) {
    status = 0;
    for (int i = 0; i < count && status == 0; ++i) {
      IUIAutomationElement* element = nullptr;
      if (FAILED(found->GetElement(i, &element)) || element == nullptr || !print_element(element))
        status = 2;
      if (element != nullptr) element->Release();
    }
  }
  if (status != 0) std::fprintf(stderr, "coinlark_uia_client: UI Automation answered an error\n");
  if (found != nullptr) found->Release();
  if (every != nullptr) every->Release();
  if (top != nullptr) top->Release();
  automation->Release();
  return status;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
  // The title in UTF-16: main()'s arguments are in the ANSI code page,
  // which has no Hangul where the titles have.
  const std::vector<std::wstring> args(list, list + count);
  LocalFree(list);
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: coinlark_uia_client TITLE\n");
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 2;
  const int status = read_window(args[1]);
  std::fflush(stdout);
  CoUninitialize();
  return status;
}
