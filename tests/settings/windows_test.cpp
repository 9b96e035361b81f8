// The settings store as a Windows program: CR LF line breaks, folders named
// in Korean, replacing the file, and where the file lands without APPDATA.
// Paths are built and checked through the wide (UTF-16) Windows API, apart
// from std::filesystem, so that a wrong conversion inside the store shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "process_win.h"
#include "settings/config.h"
#include "settings/locations.h"
#include "test_support.h"

namespace coinlark {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// The file after a yearly salary of 42,000,000 was applied with the default
// times, byte for byte, as Windows gets it.
const std::string kAnnualFileCrLf =
    "{\r\n"
    "  \"salary_mode\": \"annual\",\r\n"
    "  \"salary_amount\": 42000000.0,\r\n"
    "  \"work_start\": \"09:00\",\r\n"
    "  \"work_end\": \"18:00\",\r\n"
    "  \"lunch_start\": \"12:00\",\r\n"
    "  \"lunch_end\": \"13:00\"\r\n"
    "}";

// A user folder and a program folder named in Korean (U+D64D U+AE38 U+B3D9,
// U+D504 U+B85C U+ADF8 U+B7A8).
const std::wstring kUser = L"\uD64D\uAE38\uB3D9";
const std::wstring kProgramFolder = L"\uD504\uB85C\uADF8\uB7A8";

Config annual_record() {
  Config cfg = default_config();
  cfg["salary_mode"] = "annual";
  cfg["salary_amount"] = 42000000.0;  // the settings dialog stores a real
  return cfg;
}

std::string utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), needed, nullptr, nullptr);
  return out;
}

bool is_folder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The whole file, read through CreateFileW; nullopt when it cannot be opened.
std::optional<std::string> read_file_w(const std::wstring& path) {
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buf[4096];
  DWORD n = 0;
  while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
  ::CloseHandle(h);
  return bytes;
}

// Names in a folder, listed through FindFirstFileW.
std::vector<std::wstring> names_in(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const HANDLE h = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(h, &data));
  ::FindClose(h);
  return names;
}

// Puts the given locations in force for one scope.
class LocationsInForce {
 public:
  explicit LocationsInForce(const Locations& loc) : saved_(locations()) { init_locations(loc); }
  ~LocationsInForce() { init_locations(saved_); }
  LocationsInForce(const LocationsInForce&) = delete;
  LocationsInForce& operator=(const LocationsInForce&) = delete;

 private:
  Locations saved_;
};

TEST(SettingsFileWin, IsWrittenWithCrLfInTheExactForm) {
  EXPECT_STREQ(native_newline(), "\r\n");
  TempDir dir;
  const std::wstring path = dir.path().wstring() + L"\\coinlark_config.json";
  ASSERT_TRUE(save_config(annual_record(), fs::path(path)));
  EXPECT_EQ(read_file_w(path), kAnnualFileCrLf);
}

TEST(SettingsFileWin, KoreanAppdataFolderIsCreatedAndTheFileSavedLoadedAndReplaced) {
  TempDir dir;
  const std::wstring appdata = dir.path().wstring() + L"\\" + kUser + L"\\AppData\\Roaming";
  const std::wstring config_dir = appdata + L"\\CoinlarkWidget";
  const std::wstring config_path = config_dir + L"\\coinlark_config.json";
  const test::EnvOverride env(L"APPDATA", appdata);

  // Read from the environment as the start-up reads it.
  const LocationInputs in = current_location_inputs();
  ASSERT_TRUE(in.appdata.has_value());
  EXPECT_EQ(in.appdata->wstring(), appdata);
  const Locations loc = resolve_locations(in);
  EXPECT_EQ(loc.CONFIG_PATH.wstring(), config_path);
  EXPECT_TRUE(is_folder(config_dir));

  const LocationsInForce in_force(loc);
  ASSERT_TRUE(save_config(annual_record()));
  EXPECT_EQ(read_file_w(config_path), kAnnualFileCrLf);
  EXPECT_EQ(test::as_text(load_config()), test::as_text(annual_record()));

  // Replacing an existing file, which a plain rename cannot do on Windows.
  Config monthly = annual_record();
  monthly["salary_mode"] = "monthly";
  monthly["salary_amount"] = 3000000.0;
  ASSERT_TRUE(save_config(monthly));
  EXPECT_EQ(test::as_text(load_config()), test::as_text(monthly));
  EXPECT_EQ(names_in(config_dir), std::vector<std::wstring>{L"coinlark_config.json"});

  // The warning names the file as the user knows it: "\n경로: " and the path.
  const std::string message = save_failure_message(locations().CONFIG_PATH);
  const std::string tail = "\n\xEA\xB2\xBD\xEB\xA1\x9C: " + utf8(config_path);
  ASSERT_GE(message.size(), tail.size());
  EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
}

TEST(SettingsFileWin, FileHeldOpenByAnotherProgramIsLeftAsItWas) {
  // Another program (an editor, a virus scanner) holds the file open and
  // lets no one delete or write it: the replacement must fail cleanly.
  TempDir dir;
  const std::wstring folder = dir.path().wstring();
  const std::wstring path = folder + L"\\coinlark_config.json";
  ASSERT_TRUE(save_config(annual_record(), fs::path(path)));
  const HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(save_config(default_config(), fs::path(path)));
  ::CloseHandle(holder);
  EXPECT_EQ(read_file_w(path), kAnnualFileCrLf);
  EXPECT_EQ(names_in(folder), std::vector<std::wstring>{L"coinlark_config.json"});
}

TEST(SettingsFileWin, SaveClearsTemporaryFilesOfEarlierSavesCutShort) {
  TempDir dir;
  const std::wstring folder = dir.path().wstring();
  const std::wstring path = folder + L"\\coinlark_config.json";
  // What a save killed before its move leaves, and neighbours that only look
  // alike and belong to someone else.
  const std::vector<std::wstring> leftovers = {L".coinlark_config.json.1234-5678-1.tmp",
                                               L".coinlark_config.json.9-99999999999-42.tmp"};
  const std::vector<std::wstring> kept = {
      L".coinlark_config.json.bak", L".coinlark_config.json.x1.tmp", L".coinlark_config.json.tmp",
      L".other.json.1-2-3.tmp", L"coinlark_config.json.1-2-3.tmp"};
  for (const auto& name : leftovers) test::write_bytes(fs::path(folder + L"\\" + name), "{}");
  for (const auto& name : kept) test::write_bytes(fs::path(folder + L"\\" + name), "mine");

  ASSERT_TRUE(save_config(annual_record(), fs::path(path)));

  std::vector<std::wstring> expected = kept;
  expected.push_back(L"coinlark_config.json");
  std::vector<std::wstring> names = names_in(folder);
  std::sort(expected.begin(), expected.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
}

std::wstring folder_of_this_program() {
  std::wstring self(MAX_PATH, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  self.resize(n);
  return self.substr(0, self.find_last_of(L'\\'));
}

// This process's environment with APPDATA replaced (nullopt: left out), as
// a block for CreateProcessW.
std::wstring environment_with_appdata(const std::optional<std::wstring>& appdata) {
  std::wstring block;
  const LPWCH env = ::GetEnvironmentStringsW();
  for (const wchar_t* p = env; *p != L'\0'; p += std::wcslen(p) + 1) {
    if (::_wcsnicmp(p, L"APPDATA=", 8) == 0) continue;
    block += p;
    block += L'\0';
  }
  ::FreeEnvironmentStringsW(env);
  if (appdata) {
    block += L"APPDATA=" + *appdata;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

struct ProbeRun {
  DWORD exit_code = 0xFFFFFFFF;
  std::string output;
};

// Runs `program` with the given environment, in its own folder (so that a
// relative path would land there, not in the caller's), and collects its
// output.
ProbeRun run_probe(const std::wstring& program, const std::wstring& environment) {
  ProbeRun run;
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
  test::ChildW child;
  if (!test::start_child(program, child, /*with_input=*/false, environment.c_str(),
                         folder.c_str())) {
    ADD_FAILURE() << "cannot start the probe: error " << ::GetLastError();
    return run;
  }
  run.output = test::read_all(child.output);
  ::CloseHandle(child.output);
  // The output ended, so the probe has ended or is about to; the bound only
  // keeps a broken probe from hanging the run.
  if (::WaitForSingleObject(child.process, 60'000) == WAIT_OBJECT_0) {
    ::GetExitCodeProcess(child.process, &run.exit_code);
  } else {
    ADD_FAILURE() << "the probe did not end";
    ::TerminateProcess(child.process, 99);
  }
  ::CloseHandle(child.process);
  return run;
}

TEST(SettingsLocationWin, ProgramStartedWithAppdataInKoreanUnsetOrEmpty) {
  enum class Expect { InAppdata, BesideProgramInFolder, BesideProgram };
  struct Case {
    const char* name;
    bool set_appdata;
    bool empty_appdata;
    bool folder_blocked;  // a file named CoinlarkWidget beside the program
    Expect where;
  };
  const Case cases[] = {
      {"APPDATA in a Korean user folder", true, false, false, Expect::InAppdata},
      {"APPDATA unset", false, false, false, Expect::BesideProgramInFolder},
      {"APPDATA empty", true, true, false, Expect::BesideProgramInFolder},
      {"APPDATA unset, folder cannot be created", false, false, true, Expect::BesideProgram},
  };
  const std::wstring probe = folder_of_this_program() + L"\\settings_location_probe_win.exe";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The program is copied into a folder of its own, named in Korean.
    const std::wstring program_dir = dir.path().wstring() + L"\\" + kProgramFolder;
    ASSERT_TRUE(::CreateDirectoryW(program_dir.c_str(), nullptr));
    const std::wstring program = program_dir + L"\\coinlark_probe.exe";
    ASSERT_TRUE(::CopyFileW(probe.c_str(), program.c_str(), TRUE)) << ::GetLastError();
    if (c.folder_blocked) {
      test::write_bytes(fs::path(program_dir + L"\\CoinlarkWidget"), "not a folder");
    }
    const std::wstring appdata = dir.path().wstring() + L"\\" + kUser + L"\\AppData\\Roaming";

    std::wstring expected;
    switch (c.where) {
      case Expect::InAppdata:
        expected = appdata + L"\\CoinlarkWidget\\coinlark_config.json";
        break;
      case Expect::BesideProgramInFolder:
        expected = program_dir + L"\\CoinlarkWidget\\coinlark_config.json";
        break;
      case Expect::BesideProgram:
        expected = program_dir + L"\\coinlark_config.json";
        break;
    }
    const std::optional<std::wstring> env_value =
        c.set_appdata ? std::optional<std::wstring>(c.empty_appdata ? L"" : appdata) : std::nullopt;
    const ProbeRun run = run_probe(program, environment_with_appdata(env_value));
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.output, "saved " + utf8(expected) + "\n");
    EXPECT_EQ(read_file_w(expected), kAnnualFileCrLf);
    // Only the place chosen holds a settings file.
    EXPECT_EQ(c.where == Expect::InAppdata, is_folder(appdata));
    EXPECT_EQ(c.where == Expect::BesideProgramInFolder,
              is_folder(program_dir + L"\\CoinlarkWidget"));
  }
}

}  // namespace
}  // namespace coinlark
