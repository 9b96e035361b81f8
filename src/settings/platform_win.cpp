// Windows side of the settings store's file-system operations. Every path
// stays wide (UTF-16) from the API to std::filesystem and back, so a user
// folder named in any script works; no narrow ANSI API is used.
#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/config.h"
#include "settings/leftover_temps.h"
#include "settings/platform.h"

namespace coinlark {

const char* native_newline() noexcept { return "\r\n"; }

}  // namespace coinlark

namespace coinlark::platform {

std::filesystem::path program_path() {
  // The path can exceed MAX_PATH with long-path support; grow until it fits.
  std::wstring buf(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    const DWORD size = static_cast<DWORD>(buf.size());
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), size);
    if (n == 0) return {};
    if (n < size) {
      buf.resize(n);
      return std::filesystem::path(buf);
    }
    buf.resize(buf.size() * 2);
  }
  return {};
}

std::filesystem::path program_dir() { return program_path().parent_path(); }

std::optional<std::filesystem::path> env_path(const char* name) {
  // Variable names here are ASCII, so widening byte by byte is exact.
  std::wstring wname;
  for (const char* p = name; *p != '\0'; ++p) {
    wname += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  }
  std::wstring value;
  DWORD needed = ::GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  // The value may change between the calls; retry a few times if it grew.
  for (int attempt = 0; attempt < 4 && needed != 0; ++attempt) {
    value.assign(needed, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(wname.c_str(), value.data(), needed);
    if (n == 0) return std::nullopt;  // unset, or set but empty
    if (n < needed) {
      value.resize(n);
      return std::filesystem::path(value);
    }
    needed = n;  // too small: n is the size needed now, null included
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> user_config_dir() {
  // Windows has APPDATA for this and nothing else is consulted.
  return std::nullopt;
}

namespace {

// Creates a new, exclusive temporary file beside `target`.
HANDLE create_temp_beside(const std::filesystem::path& target, std::filesystem::path& temp) {
  const std::filesystem::path dir = target.parent_path();
  const std::wstring stem = L"." + target.filename().wstring() + L".";
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::wstring suffix = std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                std::to_wstring(::GetTickCount64()) + L"-" +
                                std::to_wstring(++counter) + L".tmp";
    temp = dir / (stem + suffix);
    const HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    if (::GetLastError() != ERROR_FILE_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

bool write_all(HANDLE h, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!::WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
    p += written;
    left -= written;
  }
  return true;
}

// The tail create_temp_beside gives: digits and dashes, then ".tmp".
bool is_temp_tail(std::wstring_view tail) {
  constexpr std::wstring_view suffix = L".tmp";
  if (tail.size() <= suffix.size() || !tail.ends_with(suffix)) return false;
  for (const wchar_t c : tail.substr(0, tail.size() - suffix.size())) {
    if (!(c == L'-' || (c >= L'0' && c <= L'9'))) return false;
  }
  return true;
}

}  // namespace

bool replace_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
  try {
    std::filesystem::path temp;
    const HANDLE h = create_temp_beside(target, temp);
    if (h == INVALID_HANDLE_VALUE) return false;

    bool ok = write_all(h, bytes) && ::FlushFileBuffers(h) != 0;
    ok = ::CloseHandle(h) != 0 && ok;
    // One step, and not reported done before it reached the disk.
    if (ok) {
      ok = ::MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) {
      ::DeleteFileW(temp.c_str());
      return false;
    }
    try {
      detail::remove_leftover_temps(target, is_temp_tail);
    } catch (...) {
      // The new file is in place; tidying up is for another save.
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace coinlark::platform
