// POSIX-only behaviour: file mode, a read-only folder and the environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/config.h"
#include "settings/locations.h"
#include "test_support.h"

namespace coinlark {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777u;
}

TEST(SaveConfigPosix, FileIsReadableAndWritableByOwnerOnly) {
  // Neither a permissive umask nor one that strips the owner's write bit
  // may change the mode of the file.
  for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
    SCOPED_TRACE(mask);
    TempDir dir;
    const auto path = dir / "coinlark_config.json";
    const mode_t old_mask = ::umask(mask);
    const bool created = save_config(default_config(), path);
    ::umask(old_mask);
    ASSERT_TRUE(created);
    EXPECT_EQ(mode_of(path), 0600u);
  }

  // An existing, world-readable file is replaced by a private one.
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, "{}");
  fs::permissions(path, fs::perms(0644));
  ASSERT_EQ(mode_of(path), 0644u);
  ASSERT_TRUE(save_config(default_config(), path));
  EXPECT_EQ(mode_of(path), 0600u);
}

TEST(SaveConfigPosix, KeptDamagedFileIsReadableAndWritableByOwnerOnly) {
  // The damaged file may hold a salary like any other.
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, "{\"salary_amount\": 3000000,");
  fs::permissions(path, fs::perms(0644));
  const mode_t old_mask = ::umask(0);
  const SaveResult r = save_settings(default_config(), path);
  ::umask(old_mask);
  ASSERT_TRUE(r.saved);
  ASSERT_EQ(r.damaged_copy, damaged_copy_path(path));
  EXPECT_EQ(mode_of(*r.damaged_copy), 0600u);
}

TEST(SaveConfigPosix, ReadOnlyFolderKeepsOldFile) {
  TempDir dir;
  const auto folder = dir / "settings";
  fs::create_directory(folder);
  const auto path = folder / "coinlark_config.json";
  const std::string old_bytes = "{\"salary_mode\": \"annual\"}";
  test::write_bytes(path, old_bytes);
  fs::permissions(folder, fs::perms(0500));

  // With the capability to override file permissions (root, typically) the
  // folder's mode stops nothing, so the case cannot be staged here.
  const auto probe = folder / "probe";
  if (const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600); fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    GTEST_SKIP() << "folder permissions do not apply to this user";
  }

  Config cfg = default_config();
  cfg["salary_amount"] = 2500000.0;
  EXPECT_FALSE(save_config(cfg, path));
  EXPECT_EQ(test::read_bytes(path), old_bytes);
  EXPECT_EQ(test::entries(folder), std::vector<std::string>{"coinlark_config.json"});
}

TEST(SaveConfigPosix, SaveClearsTemporaryFilesOfEarlierSavesCutShort) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  // What a save killed before its rename leaves, and neighbours that only
  // look alike and belong to someone else.
  const std::vector<std::string> leftovers = {".coinlark_config.json.a1B2c3",
                                              ".coinlark_config.json.ZZZZZZ"};
  const std::vector<std::string> kept = {
      ".coinlark_config.json.bak",    ".coinlark_config.json.a1B2c3d",
      ".coinlark_config.json.a1-2c3", "coinlark_config.json.a1B2c3",
      ".other_config.json.a1B2c3",    "notes.txt",
  };
  for (const auto& name : leftovers) test::write_bytes(dir / name, "{\"salary_amount\": 1}");
  for (const auto& name : kept) test::write_bytes(dir / name, "mine");
  // A folder of the same shape is not a leftover file.
  fs::create_directory(dir / ".coinlark_config.json.Dir123");

  ASSERT_TRUE(save_config(default_config(), path));

  std::vector<std::string> expected = kept;
  expected.push_back("coinlark_config.json");
  expected.push_back(".coinlark_config.json.Dir123");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(test::entries(dir.path()), expected);
  for (const auto& name : kept) EXPECT_EQ(test::read_bytes(dir / name), "mine") << name;
}

// Settings kept in a folder of links: a save replaces the file the link
// names, through a temporary file beside that file, and the link stays.
TEST(SaveConfigPosix, SaveThroughALinkReplacesTheFileItNames) {
  const struct {
    const char* name;
    bool file_there;  // the named file exists before the save
    bool relative;    // the link names it relative to the link's folder
    bool chain;       // through a second link beside the first
  } cases[] = {
      {"absolute", true, false, false},
      {"relative", true, true, false},
      {"chain", true, true, true},
      {"dangling", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const fs::path config = root / "config", real = root / "real";
    fs::create_directories(config);
    fs::create_directories(real);
    const fs::path file = real / "settings.json";
    if (c.file_there) test::write_bytes(file, "{\"salary_amount\": 1}");
    const fs::path link = config / "coinlark_config.json";
    const fs::path named = c.relative ? fs::path("../real/settings.json") : file;
    if (c.chain) {
      fs::create_symlink(named, config / "other.json");
      fs::create_symlink("other.json", link);
    } else {
      fs::create_symlink(named, link);
    }

    ASSERT_TRUE(save_config(default_config(), link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), c.chain ? fs::path("other.json") : named);
    EXPECT_EQ(test::read_bytes(file), test::kDefaultsText);
    EXPECT_EQ(mode_of(file), 0600u);
    // Nothing left beside the file or the link.
    EXPECT_EQ(test::entries(real), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(test::entries(config),
              c.chain ? (std::vector<std::string>{"coinlark_config.json", "other.json"})
                      : std::vector<std::string>{"coinlark_config.json"});
  }
}

// A link that names a file in no folder, or links that go round, cannot be
// saved through: the save says so and the links stay as they were.
TEST(SaveConfigPosix, SaveThroughALinkThatLeadsNowhereFails) {
  TempDir root;
  const fs::path nowhere = root / "gone" / "settings.json";
  fs::create_symlink(nowhere, root / "to_nowhere.json");
  fs::create_symlink("round_b.json", root / "round_a.json");
  fs::create_symlink("round_a.json", root / "round_b.json");

  EXPECT_FALSE(save_config(default_config(), root / "to_nowhere.json"));
  EXPECT_FALSE(save_config(default_config(), root / "round_a.json"));
  EXPECT_EQ(fs::read_symlink(root / "to_nowhere.json"), nowhere);
  EXPECT_EQ(fs::read_symlink(root / "round_a.json"), fs::path("round_b.json"));
  EXPECT_EQ(fs::read_symlink(root / "round_b.json"), fs::path("round_a.json"));
  EXPECT_EQ(test::entries(root.path()),
            (std::vector<std::string>{"round_a.json", "round_b.json", "to_nowhere.json"}));
}

TEST(CurrentLocationInputs, ReadsEnvironment) {
  TempDir dir;
  const std::string appdata = (dir / "appdata").string();
  const std::string xdg = (dir / "xdg").string();
  const std::string home = (dir / "home").string();
  using Value = std::optional<std::string>;
  const Value unset;
  struct Case {
    const char* name;
    Value appdata;
    Value xdg;
    Value home;
    std::optional<fs::path> want_appdata;
    std::optional<fs::path> want_user_config;
  };
  const Case cases[] = {
      {"all set", appdata, xdg, home, appdata, xdg},
      {"APPDATA empty", "", xdg, home, std::nullopt, xdg},
      {"XDG unset", unset, unset, home, std::nullopt, fs::path(home) / ".config"},
      {"XDG empty", unset, "", home, std::nullopt, fs::path(home) / ".config"},
      {"XDG relative", unset, "relative/cfg", home, std::nullopt, fs::path(home) / ".config"},
      {"nothing", unset, unset, unset, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test::EnvOverride a("APPDATA", c.appdata);
    const test::EnvOverride x("XDG_CONFIG_HOME", c.xdg);
    const test::EnvOverride h("HOME", c.home);
    const LocationInputs in = current_location_inputs();
    EXPECT_EQ(in.appdata, c.want_appdata);
    EXPECT_EQ(in.user_config_dir, c.want_user_config);
  }
}

TEST(CurrentLocationInputs, BaseDirHoldsThisProgram) {
  const fs::path base = current_location_inputs().base_dir;
  ASSERT_TRUE(base.is_absolute()) << base;
  EXPECT_TRUE(fs::is_regular_file(base / "coinlark_settings_tests")) << base;
}

}  // namespace
}  // namespace coinlark
