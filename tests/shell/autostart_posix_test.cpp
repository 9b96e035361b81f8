// The XDG start at login in folders of its own: what counts as on, what
// turning it on and off leaves behind, and failures that change nothing.
// The program is a file of the test's own, in a folder whose name needs
// every kind of quoting the desktop entry format has.
#include "app/shell/autostart_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/autostart.h"
#include "env_override.h"
#include "files.h"
#include "temp_dir.h"

namespace coinlark::shell {
namespace {

namespace fs = std::filesystem;
using test::EnvOverride;
using test::TempDir;

fs::path make_program(const fs::path& path) {
  fs::create_directories(path.parent_path());
  test::write_bytes(path, "#!/bin/sh\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

enum class Action { None, On, Off };
enum class After { Ours, Unchanged, Absent };

struct Case {
  const char* name;
  // The entry found before, given the program's path; none: no entry.
  std::function<std::optional<std::string>(const fs::path& program)> before;
  bool on_before;
  Action action;
  bool on_after;
  After after;
};

std::optional<std::string> no_entry(const fs::path&) { return std::nullopt; }

// The Exec value that starts `program`, quoted as the format wants it (the
// program's folder name needs it), taken from the entry we write.
std::string exec_of(const fs::path& program) {
  const std::string text = autostart_entry_text(program);
  const std::size_t start = text.find("\nExec=") + 6;
  return text.substr(start, text.find('\n', start) - start);
}

std::string hand_entry(const std::string& exec, const std::string& extra = "") {
  return "[Desktop Entry]\nType=Application\nName=My widget\nExec=" + exec + "\n" + extra;
}

TEST(AutostartPosix, TableOfEntriesAndChanges) {
  const Case cases[] = {
      {"nothing, on", no_entry, false, Action::On, true, After::Ours},
      {"nothing, off", no_entry, false, Action::Off, false, After::Absent},
      {"ours, off", [](const fs::path& p) { return autostart_entry_text(p); }, true, Action::Off,
       false, After::Absent},
      {"ours, on again", [](const fs::path& p) { return autostart_entry_text(p); }, true,
       Action::On, true, After::Unchanged},
      // The menu entry copied by hand: the program is found on PATH.
      {"copy of the menu entry, on",
       [](const fs::path&) { return hand_entry("coinlark", "X-GNOME-Autostart-Delay=10\n"); }, true,
       Action::On, true, After::Unchanged},
      {"hand-written, switched off by Hidden",
       [](const fs::path& p) { return hand_entry(exec_of(p), "Hidden=true\n"); }, false, Action::On,
       true, After::Ours},
      {"hand-written, switched off for GNOME",
       [](const fs::path& p) {
         return hand_entry(exec_of(p), "X-GNOME-Autostart-enabled=false\n");
       },
       false, Action::On, true, After::Ours},
      {"hand-written, switched off, off",
       [](const fs::path& p) { return hand_entry(exec_of(p), "Hidden=true\n"); }, false,
       Action::Off, false, After::Absent},
      {"Hidden in another group does not count",
       [](const fs::path&) {
         return hand_entry("coinlark --x", "\n[Desktop Action other]\nHidden=true\nExec=true\n");
       },
       true, Action::None, true, After::Unchanged},
      {"another copy of the program, on",
       [](const fs::path&) { return hand_entry("/opt/old/coinlark"); }, false, Action::On, true,
       After::Ours},
      {"another copy of the program, off",
       [](const fs::path&) { return hand_entry("/opt/old/coinlark"); }, false, Action::Off, false,
       After::Absent},
      {"not a desktop entry", [](const fs::path& p) { return "Exec=" + exec_of(p) + "\n"; }, false,
       Action::None, false, After::Unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path program = make_program(dir / "apps \\ \"x\" $y `z` 100% ;(a)" / "coinlark");
    const EnvOverride path("PATH", program.parent_path().string() + ":/usr/bin:/bin");
    const fs::path folder = dir / "config" / "autostart";
    const fs::path entry = folder / AUTOSTART_ENTRY_NAME;
    const std::optional<std::string> before = c.before(program);
    if (before) {
      fs::create_directories(folder);
      test::write_bytes(entry, *before);
    }

    EXPECT_EQ(autostart_enabled_in(folder, program), c.on_before);
    if (c.action != Action::None) {
      const AutostartChange change = set_autostart_in(folder, program, c.action == Action::On);
      EXPECT_TRUE(change.ok) << change.place << ": " << change.reason;
    }
    EXPECT_EQ(autostart_enabled_in(folder, program), c.on_after);

    switch (c.after) {
      case After::Ours:
        EXPECT_EQ(test::read_bytes(entry), autostart_entry_text(program));
        break;
      case After::Unchanged:
        ASSERT_TRUE(before.has_value());
        EXPECT_EQ(test::read_bytes(entry), *before);
        break;
      case After::Absent:
        EXPECT_FALSE(fs::exists(fs::symlink_status(entry)));
        break;
    }
    // Nothing else is left in the folder (no temporary file of a write).
    if (fs::exists(folder)) {
      const std::vector<std::string> want =
          c.after == After::Absent ? std::vector<std::string>{}
                                   : std::vector<std::string>{std::string(AUTOSTART_ENTRY_NAME)};
      EXPECT_EQ(test::entries(folder), want);
    }
  }
}

TEST(AutostartPosix, EntryWeWriteStartsTheProgramWhateverItsPathHolds) {
  // Each name holds characters the format escapes or quotes.
  for (const char* name : {"plain", "with space", "back\\slash", "dollar$HOME", "quote\"d",
                           "grave`x`", "percent%f", "tab\there", "new\nline", "한글 폴더"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const fs::path program = make_program(dir / name / "coinlark");
    const fs::path folder = dir / "autostart";
    ASSERT_TRUE(set_autostart_in(folder, program, true).ok);
    const std::string text = test::read_bytes(folder / AUTOSTART_ENTRY_NAME);
    // One line per key: a line break in the path is escaped, not written.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    const std::size_t exec = text.find("\nExec=");
    ASSERT_NE(exec, std::string::npos);
    const std::size_t end = text.find('\n', exec + 1);
    EXPECT_EQ(exec_program(std::string_view(text).substr(exec + 6, end - exec - 6)),
              program.string());
    EXPECT_TRUE(autostart_enabled_in(folder, program));
  }
}

TEST(AutostartPosix, ExecProgramUndoesEscapesAndQuoting) {
  struct ExecCase {
    const char* exec_value;  // as written in the file
    std::optional<std::string> program;
  };
  const ExecCase cases[] = {
      {"/usr/bin/coinlark", "/usr/bin/coinlark"},
      {"  coinlark --x %U", "coinlark"},
      {"\"/opt/my apps/coinlark\" --x", "/opt/my apps/coinlark"},
      {"\"/a\\\\\\\\b\"", "/a\\b"},  // four backslashes in the file: one
      {"\"/a\\\\$b\\\\\"c\\\\`d\"", "/a$b\"c`d"},
      // \s is a space before the quoting is read: it ends an unquoted
      // argument and belongs to a quoted one.
      {"/a\\sb", "/a"},
      {"\"/a\\sb\"", "/a b"},
      {"/data/100%%", "/data/100%"},
      {"\"/no/closing/quote", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const ExecCase& c : cases) {
    SCOPED_TRACE(c.exec_value);
    EXPECT_EQ(exec_program(c.exec_value), c.program);
  }
}

TEST(AutostartPosix, FailuresChangeNothing) {
  TempDir dir;
  const fs::path program = make_program(dir / "bin" / "coinlark");

  // The configuration folder is a file: the autostart folder cannot be made.
  const fs::path config_file = dir / "config";
  test::write_bytes(config_file, "not a folder");
  const AutostartChange no_folder = set_autostart_in(config_file / "autostart", program, true);
  EXPECT_FALSE(no_folder.ok);
  EXPECT_EQ(no_folder.place, (config_file / "autostart").string());
  EXPECT_FALSE(no_folder.reason.empty());
  EXPECT_EQ(test::read_bytes(config_file), "not a folder");
  EXPECT_FALSE(autostart_enabled_in(config_file / "autostart", program));
  // Off has nothing to remove there, and says so by succeeding.
  EXPECT_TRUE(set_autostart_in(config_file / "autostart", program, false).ok);

  // The entry's name is taken by a folder: the new entry cannot replace it.
  const fs::path folder = dir / "autostart";
  fs::create_directories(folder / AUTOSTART_ENTRY_NAME);
  test::write_bytes(folder / AUTOSTART_ENTRY_NAME / "kept", "x");
  const AutostartChange taken = set_autostart_in(folder, program, true);
  EXPECT_FALSE(taken.ok);
  EXPECT_EQ(taken.place, (folder / AUTOSTART_ENTRY_NAME).string());
  EXPECT_EQ(test::entries(folder), std::vector<std::string>{std::string(AUTOSTART_ENTRY_NAME)});
  EXPECT_EQ(test::read_bytes(folder / AUTOSTART_ENTRY_NAME / "kept"), "x");
  EXPECT_FALSE(autostart_enabled_in(folder, program));
}

TEST(AutostartPosix, RunningProgramInTheUsersConfigurationFolder) {
  TempDir dir;
  const fs::path self = running_program();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));

  struct FolderCase {
    std::optional<std::string> xdg_config_home;
    fs::path expected;
  };
  const FolderCase cases[] = {
      {(dir / "xdg").string(), dir / "xdg" / "autostart"},
      // A relative XDG_CONFIG_HOME is to be ignored, as an empty one.
      {"relative/config", dir / "home" / ".config" / "autostart"},
      {"", dir / "home" / ".config" / "autostart"},
      {std::nullopt, dir / "home" / ".config" / "autostart"},
  };
  const EnvOverride home("HOME", (dir / "home").string());
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.xdg_config_home.value_or("(unset)"));
    const EnvOverride xdg("XDG_CONFIG_HOME", c.xdg_config_home);
    EXPECT_EQ(autostart_folder(), c.expected);
    EXPECT_FALSE(autostart_enabled());
    ASSERT_TRUE(set_autostart(true).ok);
    EXPECT_TRUE(autostart_enabled());
    EXPECT_EQ(test::read_bytes(c.expected / AUTOSTART_ENTRY_NAME), autostart_entry_text(self));
    ASSERT_TRUE(set_autostart(false).ok);
    EXPECT_FALSE(autostart_enabled());
    EXPECT_FALSE(fs::exists(c.expected / AUTOSTART_ENTRY_NAME));
  }
}

}  // namespace
}  // namespace coinlark::shell
