// The command line's Qt-free half as a Windows GUI program: the texts go to
// the handles a caller redirected and into a box otherwise, the start at
// login changes in the registry, and the exit statuses are the program's.
// Each request is a shell_command_probe_win child.
#include "app/shell/command_win.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/shell/autostart_win.h"
#include "app/shell/command.h"
#include "process_win.h"

namespace coinlark::shell {
namespace {

constexpr DWORD kProcessTimeoutMs = 60'000;

std::wstring probe_path() {
  std::wstring self(MAX_PATH, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  self.resize(n);
  return self.substr(0, self.find_last_of(L"\\/") + 1) + L"shell_command_probe_win.exe";
}

std::optional<std::wstring> run_value() {
  wchar_t value[1024];
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

DWORD wait_exit(HANDLE process) {
  if (::WaitForSingleObject(process, kProcessTimeoutMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process, 9);
    ADD_FAILURE() << "the probe did not end";
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  return code;
}

struct Ran {
  DWORD status = 0;
  std::string out;
  std::string err;
};

// With its output and errors on pipes of their own, as a shell that
// redirects them (or a program that reads them) starts it.
Ran run_redirected(const std::wstring& request) {
  test::ChildW child;
  Ran ran;
  if (!test::start_child(probe_path(), child, /*with_input=*/false, nullptr, nullptr, request,
                         /*separate_errors=*/true)) {
    ADD_FAILURE() << "cannot start the probe: error " << ::GetLastError();
    return ran;
  }
  ran.out = test::read_all(child.output);
  ran.err = test::read_all(child.errors);
  ::CloseHandle(child.output);
  ::CloseHandle(child.errors);
  ran.status = wait_exit(child.process);
  return ran;
}

// As the Start menu or a shortcut starts it: no console, no handles.
DWORD run_plain(const std::wstring& arguments) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + probe_path() + L"\" " + arguments;
  if (!::CreateProcessW(probe_path().c_str(), command.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS, nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "cannot start the probe: error " << ::GetLastError();
    return 0xFFFFFFFF;
  }
  ::CloseHandle(pi.hThread);
  return wait_exit(pi.hProcess);
}

std::string read_file(const std::wstring& path) {
  std::string bytes;
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buf[4096];
  DWORD n = 0;
  while (::ReadFile(file, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
  ::CloseHandle(file);
  return bytes;
}

// Keeps the machine's own value of ours and puts it back.
class RunValueKept {
 public:
  RunValueKept() : kept_(run_value()) { erase(); }
  ~RunValueKept() {
    erase();
    if (kept_) {
      (void)::RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE, REG_SZ, kept_->c_str(),
                              static_cast<DWORD>((kept_->size() + 1) * sizeof(wchar_t)));
    }
  }
  RunValueKept(const RunValueKept&) = delete;
  RunValueKept& operator=(const RunValueKept&) = delete;
  static void erase() { (void)::RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE); }

 private:
  std::optional<std::wstring> kept_;
};

TEST(CommandLineWin, RedirectedRequestsTable) {
  const RunValueKept kept;
  const std::wstring ours = L"\"" + probe_path() + L"\"";
  struct Case {
    const wchar_t* request;
    DWORD status;
    const char* out;  // exactly
    bool err;         // some text on the errors
    std::optional<std::wstring> value_after;
  };
  const Case cases[] = {
      {L"help", 0, "Usage: coinlark [options]\n  --help\n", false, std::nullopt},
      {L"version", 0, "coinlark 9.8.7\n", false, std::nullopt},
      {L"mistake", 2, "", true, std::nullopt},
      {L"on", 0, "", false, ours},
      {L"on", 0, "", false, ours},
      {L"off-refused", 1, "", true, ours},
      {L"off", 0, "", false, std::nullopt},
      {L"on-refused", 1, "", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "request " << std::string(c.request, c.request + wcslen(c.request)));
    const Ran ran = run_redirected(c.request);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out, c.out);
    EXPECT_EQ(!ran.err.empty(), c.err) << ran.err;
    EXPECT_EQ(run_value(), c.value_after);
  }
  // A refused change says where and why.
  const Ran refused = run_redirected(L"on-refused");
  EXPECT_NE(refused.err.find("CurrentVersion\\Run\\Coinlark"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("(error 5)"), std::string::npos) << refused.err;
}

TEST(CommandLineWin, WithoutConsoleOrHandlesTheTextIsABox) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring box = std::wstring(temp) + L"coinlark-probe-box-" +
                           std::to_wstring(::GetCurrentProcessId()) + L".txt";
  struct Case {
    const wchar_t* request;
    DWORD status;
    std::string line;
  };
  const Case cases[] = {
      // MB_OK | MB_TOPMOST | MB_SETFOREGROUND with the information icon...
      {L"help", 0,
       "box owner=0 type=327744 caption=Coinlark text=Usage: coinlark [options]\\n  --help\n"},
      // ... and with the error icon.
      {L"mistake", 2,
       "box owner=0 type=327696 caption=Coinlark text=coinlark: Unknown option 'x'.\n"},
  };
  for (const Case& c : cases) {
    ::DeleteFileW(box.c_str());
    EXPECT_EQ(run_plain(std::wstring(c.request) + L" \"" + box + L"\""), c.status);
    EXPECT_EQ(read_file(box), c.line);
  }
  ::DeleteFileW(box.c_str());
}

}  // namespace
}  // namespace coinlark::shell
