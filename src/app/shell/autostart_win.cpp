// Windows side of the start at login: the value "Coinlark" under the current
// user's Run key, which Windows reads when the user logs in. A value is
// written or deleted in one step by the registry itself.
#include "app/shell/autostart_win.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/shell/autostart.h"
#include "app/shell/utf_win.h"
#include "settings/platform.h"

namespace coinlark::shell {

namespace {

// Names the value in failures as one path:
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run\Coinlark.
std::string run_value_place() {
  return "HKEY_CURRENT_USER\\" + narrow(RUN_KEY) + "\\" + narrow(RUN_VALUE);
}

// The system's own words for an error code, with the code for searching.
std::string reason_of(LSTATUS code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast and the LocalFree below. IGNORE_INSERTS is needed because no arguments are passed for
  // placeholders such as %1.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  if (text != nullptr) ::LocalFree(text);
  // System messages usually end with a full stop and a line break; these go so that the code can
  // follow: "Access is denied.\r\n" with code 5 becomes "Access is denied (error 5)".
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                            words.back() == L' ' || words.back() == L'.'))
    words.pop_back();
  const std::string code_text = "error " + std::to_string(code);
  return words.empty() ? code_text : narrow(words) + " (" + code_text + ")";
}

AutostartChange failure(LSTATUS code) { return {false, run_value_place(), reason_of(code)}; }

// The value as Windows reads it at login (an expandable one expanded);
// none when there is no string value of that name.
std::optional<std::wstring> read_run_value() {
  // Asking for the size and reading the value are two calls, and another program may write between
  // them. A value that outgrows the buffer is measured again, at most four times, then counts as
  // none.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    // The REG_SZ filter also admits an expandable value, because RegGetValueW expands it and then
    // treats it as REG_SZ.
    LSTATUS rc = ::RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE, RRF_RT_REG_SZ, nullptr,
                                nullptr, &size);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    // `size` is in bytes, so it is halved for wchar_t; the extra character is spare room.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    rc = ::RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE, RRF_RT_REG_SZ, nullptr, value.data(),
                        &size);
    if (rc == ERROR_MORE_DATA) continue;  // it grew meanwhile
    if (rc != ERROR_SUCCESS) return std::nullopt;
    // `size` now holds the bytes really written, terminator included. The terminators are stripped
    // so that they do not end up in the program's name.
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
  }
  return std::nullopt;
}

// The same file name as Windows compares them: letters in any case, "/" for
// "\", "." and ".." resolved.
bool same_program(const std::wstring& a, const std::wstring& b) {
  const auto full = [](const std::wstring& path) {
    std::wstring out(MAX_PATH, L'\0');
    DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
    // On success the result excludes the terminator, so it is below the buffer size; when the
    // buffer is too small it is the size needed, terminator included, which the second call uses.
    if (n >= out.size()) {
      out.assign(n, L'\0');
      n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
    }
    // A path that cannot be resolved is compared as it was given.
    if (n == 0 || n >= out.size()) return path;
    out.resize(n);
    return out;
  };
  const std::wstring fa = full(a);
  const std::wstring fb = full(b);
  // An ordinal comparison ignores case without depending on the user's locale. Only the spelling
  // is compared; neither file is opened.
  return ::CompareStringOrdinal(fa.c_str(), static_cast<int>(fa.size()), fb.c_str(),
                                static_cast<int>(fb.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring running_program_w() { return platform::program_path().wstring(); }

std::wstring run_command(const std::wstring& program) { return L"\"" + program + L"\""; }

std::wstring run_command_program(const std::wstring& command) {
  const std::size_t start = command.find_first_not_of(L" \t");
  if (start == std::wstring::npos) return {};
  if (command[start] == L'"') {
    // For "C:\A B\c.exe" -x the quotes are at 0 and 13, so the 12 characters from 1 are taken and
    // -x is dropped. Without a closing quote the result is empty, which autostart_enabled_for()
    // counts as off.
    const std::size_t close = command.find(L'"', start + 1);
    if (close == std::wstring::npos) return {};
    return command.substr(start + 1, close - start - 1);
  }
  const std::size_t end = command.find_first_of(L" \t", start);
  return command.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

bool autostart_enabled_for(const std::wstring& program) {
  const auto value = read_run_value();
  if (!value || program.empty()) return false;
  const std::wstring named = run_command_program(*value);
  return !named.empty() && same_program(named, program);
}

AutostartChange set_autostart_for(const std::wstring& program, bool on,
                                  const RunKeyWrites& writes) {
  if (!on) {
    HKEY key = nullptr;
    LSTATUS rc = ::RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, KEY_SET_VALUE, &key);
    // Without the Run key there is no value to remove, so the start is already off.
    if (rc == ERROR_FILE_NOT_FOUND) return {};
    if (rc != ERROR_SUCCESS) return failure(rc);
    rc = writes.delete_value(key, RUN_VALUE);
    ::RegCloseKey(key);
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return failure(rc);
    return {};
  }
  // Checked before any write, so a value that already starts this program keeps its spelling and
  // arguments. An empty `program` is never enabled and reaches the refusal below.
  if (autostart_enabled_for(program)) return {};
  if (program.empty()) return {false, run_value_place(), "the program's own path is unknown"};
  HKEY key = nullptr;
  // Opens the key, or creates it where the user has none yet.
  LSTATUS rc = ::RegCreateKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                 &key, nullptr);
  if (rc != ERROR_SUCCESS) return failure(rc);
  const std::wstring command = run_command(program);
  // The registry wants bytes including the terminator: the quoted C:\c.exe is 10 characters, so
  // (10 + 1) * 2 = 22.
  const auto bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
  rc = writes.set_value(key, RUN_VALUE, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                        bytes);
  ::RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return failure(rc);
  return {};
}

bool autostart_enabled() { return autostart_enabled_for(running_program_w()); }

AutostartChange set_autostart(bool on) { return set_autostart_for(running_program_w(), on); }

}  // namespace coinlark::shell
