// The Windows shell layer as a Windows program: the guard with real
// processes, the notice's box, and the taskbar style on a real window. Each
// would-be instance is a shell_instance_probe_win child started with
// CreateProcessW, whose output lines tell what its guard decided. The mutex
// has the widget's own name, as in the program, so these tests skip where a
// widget is running.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/message_box_win.h"
#include "app/shell/shell.h"
#include "process_win.h"

namespace coinlark::shell {
namespace {

// Generous: a bound for a process that is expected to end, not a pace.
constexpr DWORD kProcessTimeoutMs = 60'000;

std::wstring probe_path() {
  std::wstring self(MAX_PATH, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  self.resize(n);
  return self.substr(0, self.find_last_of(L"\\/") + 1) + L"shell_instance_probe_win.exe";
}

// A running probe with its standard input and output on pipes.
class Probe {
 public:
  Probe() {
    test::ChildW child;
    if (!test::start_child(probe_path(), child, /*with_input=*/true)) {
      ADD_FAILURE() << "cannot start the probe: error " << ::GetLastError();
      return;
    }
    process_ = child.process;
    stdin_ = child.input;
    stdout_ = child.output;
  }

  ~Probe() {
    close_stdin();
    if (process_ != nullptr) {
      if (running()) ::TerminateProcess(process_, 99);  // only after a failed test
      ::WaitForSingleObject(process_, kProcessTimeoutMs);
      ::CloseHandle(process_);
    }
    if (stdout_ != nullptr) ::CloseHandle(stdout_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // The next line the probe printed; blocks until it is complete.
  std::string read_line() { return test::read_line(stdout_); }

  bool running() const {
    return process_ != nullptr && ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
  }

  void kill_hard() { ::TerminateProcess(process_, 9); }

  // Ends the probe's input (a probe holding the mutex then ends normally)
  // and returns its exit code once it has ended.
  DWORD wait() {
    close_stdin();
    return reap();
  }

  // Waits for a probe that ends by itself; its input stays open.
  DWORD reap() {
    if (::WaitForSingleObject(process_, kProcessTimeoutMs) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the probe did not end";
      return 0xFFFFFFFF;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return code;
  }

 private:
  void close_stdin() {
    if (stdin_ != nullptr) ::CloseHandle(stdin_);
    stdin_ = nullptr;
  }

  HANDLE process_ = nullptr;
  HANDLE stdin_ = nullptr;
  HANDLE stdout_ = nullptr;
};

// The notice as the probe prints it, from the texts in shell.h.
std::string expected_notice_line() {
  std::string text;
  for (const char c : std::string_view(ALREADY_RUNNING_TEXT)) {
    if (c == '\n') {
      text += "\\n";
    } else {
      text += c;
    }
  }
  return std::string("notice owner=0 type=64 caption=") + ALREADY_RUNNING_CAPTION + " text=" + text;
}

class SingleInstanceWin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any object of the widget's name (a running widget's mutex) would turn
    // the first probe away; that is not this test's doing.
    if (const HANDLE h = ::OpenMutexW(SYNCHRONIZE, FALSE, MUTEX_NAME_WIDE)) {
      ::CloseHandle(h);
      GTEST_SKIP() << "a Coinlark instance is running on this machine";
    }
  }
};

enum class Ending { Normal, Killed };

TEST_F(SingleInstanceWin, SecondIsRefusedWhileFirstRunsAndAllowedAfterItEnds) {
  for (const Ending ending : {Ending::Normal, Ending::Killed}) {
    SCOPED_TRACE(ending == Ending::Normal ? "first ends normally" : "first is killed");
    Probe first;
    ASSERT_EQ(first.read_line(), "proceed");

    // What a second CreateMutexW meets now (the handle is closed at once,
    // so that it does not keep the mutex alive itself).
    ::SetLastError(ERROR_SUCCESS);
    const HANDLE seen = ::CreateMutexW(nullptr, FALSE, MUTEX_NAME_WIDE);
    EXPECT_EQ(::GetLastError(), 183u);
    if (seen != nullptr) ::CloseHandle(seen);

    // A second probe that wrongly proceeded would wait for its input to end:
    // stop reading at the first wrong line.
    Probe second;
    ASSERT_EQ(second.read_line(), expected_notice_line());
    ASSERT_EQ(second.read_line(), "refused");
    EXPECT_EQ(second.wait(), 0u);
    EXPECT_TRUE(first.running()) << "the refused start must leave the first alone";

    if (ending == Ending::Normal) {
      EXPECT_EQ(first.wait(), 0u);
    } else {
      first.kill_hard();
      EXPECT_EQ(first.wait(), 9u);
    }

    Probe next;
    EXPECT_EQ(next.read_line(), "proceed");
    EXPECT_EQ(next.wait(), 0u);
  }
}

TEST_F(SingleInstanceWin, CreateMutexFailureOtherThanAlreadyExistsLetsTheStartGoOn) {
  // An object of another kind under the mutex's name makes CreateMutexW fail
  // with an error other than 183.
  const HANDLE squatter = ::CreateEventW(nullptr, TRUE, FALSE, MUTEX_NAME_WIDE);
  ASSERT_NE(squatter, nullptr) << ::GetLastError();
  ::SetLastError(ERROR_SUCCESS);
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MUTEX_NAME_WIDE);
  const DWORD error = ::GetLastError();
  ASSERT_EQ(mutex, nullptr);
  ASSERT_NE(error, 0u);
  ASSERT_NE(error, 183u);

  Probe probe;
  EXPECT_EQ(probe.read_line(), "proceed");
  EXPECT_EQ(probe.wait(), 0u);
  ::CloseHandle(squatter);
}

// What the notice handed to the box, recorded by a stand-in for MessageBoxW.
struct ShownBox {
  int calls = 0;
  HWND owner = reinterpret_cast<HWND>(1);
  std::wstring text;
  std::wstring caption;
  UINT type = 0;
};
ShownBox shown;

int WINAPI record_box(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  ++shown.calls;
  shown.owner = owner;
  shown.text = text;
  shown.caption = caption;
  shown.type = type;
  return IDOK;
}

TEST(AlreadyRunningBox, IsAnInformationBoxWithoutOwnerAndTheExactTexts) {
  shown = {};
  show_already_running_box(&record_box);
  EXPECT_EQ(shown.calls, 1);
  EXPECT_EQ(shown.owner, nullptr);
  EXPECT_EQ(shown.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(shown.type, 64u);
  EXPECT_EQ(shown.caption, L"Coinlark");
  // UTF-16, spelled out so that a wrong conversion from UTF-8 shows.
  EXPECT_EQ(shown.text,
            L"Coinlark\uAC00 \uC774\uBBF8 \uC2E4\uD589 \uC911\uC774\uC5D0\uC694.\n"
            L"\uC791\uC5C5\uD45C\uC2DC\uC904\uC774\uB098 \uD2B8\uB808\uC774 "
            L"\uC544\uC774\uCF58\uC744 \uD655\uC778\uD574\uC8FC\uC138\uC694.");
}

TEST(TaskbarButton, RealWindowGetsAppWindowStyleAndKeepsTheRest) {
  // A hidden tool window that stays on top, as the frameless widget starts.
  const DWORD before_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  const HWND hwnd = ::CreateWindowExW(before_style, L"STATIC", L"probe", WS_POPUP, 0, 0, 10, 10,
                                      nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) GTEST_SKIP() << "no window can be created here (no display)";
  const auto before = static_cast<std::uint32_t>(::GetWindowLongW(hwnd, GWL_EXSTYLE));
  ASSERT_EQ(before & 0x80u, 0x80u);
  ASSERT_EQ(before & 0x40000u, 0u);

  EXPECT_TRUE(enable_taskbar_button(reinterpret_cast<std::uintptr_t>(hwnd)));
  const auto after = static_cast<std::uint32_t>(::GetWindowLongW(hwnd, GWL_EXSTYLE));
  // Exactly the two bits flipped: tool window off, app window on.
  EXPECT_EQ(after ^ before, 0x80u | 0x40000u) << std::hex << before << " -> " << after;
  ::DestroyWindow(hwnd);
}

}  // namespace
}  // namespace coinlark::shell
