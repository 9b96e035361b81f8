// coinlark.exe's version resource, linked into this test program to be read
// the way Explorer reads it: the numbers and texts are CMake's project
// version.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Reads the block from the running test executable's own path. An empty vector stands for both a
// missing resource and a failed read, so callers need only check for empty.
std::vector<BYTE> own_version_info() {
  wchar_t self[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  EXPECT_GT(n, 0u);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(self, &ignored);
  std::vector<BYTE> info(size);
  if (size == 0 || !::GetFileVersionInfoW(self, 0, size, info.data())) info.clear();
  return info;
}

std::wstring string_value(std::vector<BYTE>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  // The language block is fixed in the path, so a text stored under a different block is not found
  // and comes back empty.
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!::VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
  // The length counts the terminating null, which is dropped here; the zero check above keeps the
  // subtraction from wrapping around.
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(VersionResource, IsTheProjectVersion) {
  std::vector<BYTE> info = own_version_info();
  ASSERT_FALSE(info.empty()) << "no version resource";

  // Will point into info's buffer, so info must stay alive and unresized while it is used.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // Each DWORD packs two 16-bit parts: 1.2.3 is stored as MS 0x00010002 and LS 0x00030000, leaving
  // the fourth part zero.
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, COINLARK_VERSION);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  const std::string version = COINLARK_VERSION;
  // Widening char by char is enough for ASCII digits and dots.
  const std::wstring wide(version.begin(), version.end());
  EXPECT_EQ(string_value(info, L"FileVersion"), wide);
  EXPECT_EQ(string_value(info, L"ProductVersion"), wide);
  EXPECT_EQ(string_value(info, L"ProductName"), L"Coinlark");
  EXPECT_EQ(string_value(info, L"OriginalFilename"), L"coinlark.exe");
}

}  // namespace
