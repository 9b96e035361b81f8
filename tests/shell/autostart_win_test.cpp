// The Windows start at login against the registry (Wine's, under the test
// suite): what counts as on, what turning it on and off leaves in the Run
// key, and refused writes that change nothing. The value the machine had
// before is put back after each case.
#include "app/shell/autostart_win.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/autostart.h"

namespace coinlark::shell {
namespace {

// A registry value as stored: its type and bytes.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

// Asks twice: the first call gives the type and size, the second fills a buffer of that size.
// RRF_NOEXPAND keeps %ProgramFiles% as written, so a REG_EXPAND_SZ value is compared and put back
// in its stored form. A failed read gives nullopt, the same as an absent value.
std::optional<RawValue> read_raw() {
  DWORD type = 0;
  DWORD size = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE, RRF_RT_ANY | RRF_NOEXPAND, &type,
                     nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  RawValue raw{type, std::vector<BYTE>(size)};
  if (::RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE, RRF_RT_ANY | RRF_NOEXPAND, &type,
                     raw.bytes.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second call sets size to the bytes it really copied, which may be fewer than the first one
  // asked room for; leftover zeros would break the comparison by bytes.
  raw.bytes.resize(size);
  return raw;
}

// The ASSERT leaves only this function when the write fails; the calling test goes on.
void write_raw(const RawValue& raw) {
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE, raw.type, raw.bytes.data(),
                              static_cast<DWORD>(raw.bytes.size())),
            ERROR_SUCCESS);
}

// The result is dropped because the value is often absent already, which is just the state wanted.
void delete_raw() { (void)::RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE); }

// The + 1 stores the closing null too, as registry strings have it: with two-byte wchar_t, L"ab"
// becomes 6 bytes.
RawValue string_value(const std::wstring& text, DWORD type = REG_SZ) {
  const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
  return {type, std::vector<BYTE>(first, first + (text.size() + 1) * sizeof(wchar_t))};
}

bool operator==(const RawValue& a, const RawValue& b) {
  return a.type == b.type && a.bytes == b.bytes;
}

// Keeps the value the machine had and puts it back.
class RunValueKept {
 public:
  // Reads before it deletes, so each case starts with no value, whatever the machine had.
  RunValueKept() : kept_(read_raw()) { delete_raw(); }
  ~RunValueKept() {
    // The case's own value goes first, so that a machine that had none ends with none.
    delete_raw();
    if (kept_) write_raw(*kept_);
  }
  // A copy would delete and restore a second time, perhaps in the middle of a later case.
  RunValueKept(const RunValueKept&) = delete;
  RunValueKept& operator=(const RunValueKept&) = delete;

 private:
  std::optional<RawValue> kept_;
};

// Stands in for the registry write and touches nothing, so a refused case must find its value as
// it was.
LSTATUS WINAPI refuse_set(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD) {
  return ERROR_ACCESS_DENIED;
}
LSTATUS WINAPI refuse_delete(HKEY, LPCWSTR) { return ERROR_ACCESS_DENIED; }

// A program in a folder with a space, as under "Program Files".
const std::wstring PROGRAM = L"C:\\Program Files\\Coinlark\\coinlark.exe";

enum class Action { None, On, Off };
enum class After { Ours, Unchanged, Absent };

// One row: the value found before (none: absent), whether that counts as on, the change asked for,
// whether the registry refuses it, and the state and value afterwards.
struct Case {
  const char* name;
  std::optional<RawValue> before;
  bool on_before;
  Action action;
  bool refused;
  bool on_after;
  After after;
};

TEST(AutostartWin, TableOfValuesAndChanges) {
  const RawValue ours = string_value(L"\"" + PROGRAM + L"\"");
  const RawValue elsewhere = string_value(L"\"C:\\Old\\coinlark.exe\"");
  // A REG_DWORD of 1, lowest byte first: it has no command to read, so it counts as off and
  // turning on replaces it.
  const RawValue a_number{REG_DWORD, {1, 0, 0, 0}};
  const Case cases[] = {
      {"nothing, on", std::nullopt, false, Action::On, false, true, After::Ours},
      {"nothing, off", std::nullopt, false, Action::Off, false, false, After::Absent},
      {"ours, on again", ours, true, Action::On, false, true, After::Unchanged},
      {"ours, off", ours, true, Action::Off, false, false, After::Absent},
      // Windows compares file names without regard to case or slashes.
      {"ours in other spelling, on",
       string_value(L"\"c:/program files/COINLARK/Coinlark.EXE\" --x"), true, Action::On, false,
       true, After::Unchanged},
      {"ours through an expandable value",
       string_value(L"\"%ProgramFiles%\\Coinlark\\coinlark.exe\"", REG_EXPAND_SZ), true,
       Action::None, false, true, After::Unchanged},
      {"another copy, on", elsewhere, false, Action::On, false, true, After::Ours},
      {"another copy, off", elsewhere, false, Action::Off, false, false, After::Absent},
      {"an unquoted path cut at its space", string_value(L"C:\\Program Files\\Coinlark\\x.exe"),
       false, Action::None, false, false, After::Unchanged},
      {"not a string", a_number, false, Action::On, false, true, After::Ours},
      {"on refused", std::nullopt, false, Action::On, true, false, After::Absent},
      {"on refused over another copy", elsewhere, false, Action::On, true, false, After::Unchanged},
      {"off refused", ours, true, Action::Off, true, true, After::Unchanged},
  };
  RunKeyWrites refusing;
  refusing.set_value = &refuse_set;
  refusing.delete_value = &refuse_delete;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so no row sees the value an earlier one left.
    const RunValueKept kept;
    if (c.before) write_raw(*c.before);

    EXPECT_EQ(autostart_enabled_for(PROGRAM), c.on_before);
    if (c.action != Action::None) {
      const AutostartChange change =
          set_autostart_for(PROGRAM, c.action == Action::On, c.refused ? refusing : RunKeyWrites{});
      // Every row with refused set also asks for a change, so ok must be the opposite of refused.
      EXPECT_EQ(change.ok, !c.refused) << change.place << ": " << change.reason;
      if (c.refused) {
        EXPECT_EQ(change.place,
                  "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Coinlark");
        // ERROR_ACCESS_DENIED, which both refusing functions return, is 5.
        EXPECT_NE(change.reason.find("(error 5)"), std::string::npos) << change.reason;
      }
    }
    EXPECT_EQ(autostart_enabled_for(PROGRAM), c.on_after);

    const std::optional<RawValue> now = read_raw();
    switch (c.after) {
      case After::Ours:
        EXPECT_TRUE(now && *now == ours);
        break;
      case After::Unchanged:
        // Type and bytes must both match, so rewriting the other spelling in our own form would
        // fail here even though it still starts the same program.
        EXPECT_TRUE(now && c.before && *now == *c.before);
        break;
      case After::Absent:
        EXPECT_FALSE(now.has_value());
        break;
    }
  }
}

TEST(AutostartWin, RunCommandProgramReadsQuotedAndPlainCommands) {
  struct CommandCase {
    const wchar_t* command;
    const wchar_t* program;
  };
  // Quotes end the program at the closing quote, and without one the result is empty; a plain
  // command ends at its first space, so C:\Program Files\Coinlark\x.exe in the table above yields
  // only C:\Program.
  const CommandCase cases[] = {
      {L"\"C:\\A B\\c.exe\" --x", L"C:\\A B\\c.exe"},
      {L"  \"C:\\A B\\c.exe\"", L"C:\\A B\\c.exe"},
      {L"C:\\A\\c.exe --x", L"C:\\A\\c.exe"},
      {L"C:\\A\\c.exe", L"C:\\A\\c.exe"},
      {L"\"C:\\unclosed", L""},
      {L"", L""},
  };
  for (const CommandCase& c : cases) {
    EXPECT_EQ(run_command_program(c.command), c.program);
  }
  // PROGRAM has a space in it, so it comes back whole only if run_command quotes it.
  EXPECT_EQ(run_command_program(run_command(PROGRAM)), PROGRAM);
}

TEST(AutostartWin, RunningProgramInTheCurrentUsersRunKey) {
  // Must come before the first check, which expects off even on a machine where the start at login
  // was on.
  const RunValueKept kept;
  const std::wstring self = running_program_w();
  ASSERT_FALSE(self.empty());
  EXPECT_FALSE(autostart_enabled());
  ASSERT_TRUE(set_autostart(true).ok);
  EXPECT_TRUE(autostart_enabled());
  const std::optional<RawValue> now = read_raw();
  EXPECT_TRUE(now && *now == string_value(L"\"" + self + L"\""));
  ASSERT_TRUE(set_autostart(false).ok);
  EXPECT_FALSE(autostart_enabled());
  // Off alone could also mean a value naming another program; this shows the value itself is gone.
  EXPECT_FALSE(read_raw().has_value());
}

}  // namespace
}  // namespace coinlark::shell
