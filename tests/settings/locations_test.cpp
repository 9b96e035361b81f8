// Where the settings file lives, from explicit inputs.
#include "settings/locations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace coinlark {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// root must stay the first member: members are initialised in order of declaration and the three
// paths are built from it. The constructor leaves appdata uncreated, so each test decides what
// stands there, if anything.
struct Dirs {
  TempDir root;
  fs::path base = root / "program";
  fs::path appdata = root / "appdata";
  fs::path user_config = root / "user_config";
  Dirs() {
    fs::create_directories(base);
    fs::create_directories(user_config);
  }
};

void expect_config_dir(const Locations& loc, const fs::path& base, const fs::path& dir) {
  EXPECT_EQ(loc.BASE_DIR, base);
  EXPECT_EQ(loc.CONFIG_DIR, dir);
  EXPECT_EQ(loc.CONFIG_PATH, dir / "coinlark_config.json");
  // Resolving does more than compute paths: the chosen folder has to exist when it returns.
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST(ResolveLocations, AppdataWinsAndFolderIsCreatedWithParents) {
  Dirs d;
  const fs::path appdata = d.appdata / "Roaming";  // neither level exists yet
  const Locations loc = resolve_locations({d.base, appdata, d.user_config});
  expect_config_dir(loc, d.base, appdata / "CoinlarkWidget");
  // The candidates that lost must not gain a folder as a side effect.
  EXPECT_FALSE(fs::exists(d.user_config / "CoinlarkWidget"));
  EXPECT_FALSE(fs::exists(d.base / "CoinlarkWidget"));
}

TEST(ResolveLocations, ExistingFolderIsUsedAsItIs) {
  Dirs d;
  fs::create_directories(d.appdata / "CoinlarkWidget");
  // The content is there to show that resolving does not empty or replace a file already in the
  // folder.
  test::write_bytes(d.appdata / "CoinlarkWidget" / "coinlark_config.json", "{}");
  const Locations loc = resolve_locations({d.base, d.appdata, std::nullopt});
  expect_config_dir(loc, d.base, d.appdata / "CoinlarkWidget");
  EXPECT_EQ(test::read_bytes(loc.CONFIG_PATH), "{}");
}

TEST(ResolveLocations, WithoutAppdataUsesUserConfigFolder) {
  Dirs d;
  // An empty path counts as no value. Joined as it is, it would give the relative path
  // "CoinlarkWidget", which depends on the current directory.
  for (const auto& appdata : {std::optional<fs::path>{}, std::optional<fs::path>{fs::path()}}) {
    const Locations loc = resolve_locations({d.base, appdata, d.user_config});
    expect_config_dir(loc, d.base, d.user_config / "CoinlarkWidget");
  }
}

TEST(ResolveLocations, WithNeitherUsesProgramFolder) {
  Dirs d;
  const Locations loc = resolve_locations({d.base, std::nullopt, std::nullopt});
  expect_config_dir(loc, d.base, d.base / "CoinlarkWidget");
}

TEST(ResolveLocations, UncreatableFolderFallsBackToProgramFolder) {
  struct Case {
    const char* name;
    void (*block)(const fs::path& appdata);
  };
  const Case cases[] = {
      {"file named CoinlarkWidget",
       [](const fs::path& appdata) {
         // The parent has to exist before a file can be written in it; that file then holds the
         // name the folder needs.
         fs::create_directories(appdata);
         test::write_bytes(appdata / "CoinlarkWidget", "not a folder");
       }},
      {"app-data folder is a file",
       [](const fs::path& appdata) { test::write_bytes(appdata, "not a folder"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh tree, because the first makes appdata a folder and the second makes
    // it a file.
    Dirs d;
    c.block(d.appdata);
    const Locations loc = resolve_locations({d.base, d.appdata, d.user_config});
    EXPECT_EQ(loc.BASE_DIR, d.base);
    // The fallback is the program folder itself, with no CoinlarkWidget below it, unlike the case
    // where neither input is given. user_config is usable here but is not tried next.
    EXPECT_EQ(loc.CONFIG_DIR, d.base);
    EXPECT_EQ(loc.CONFIG_PATH, d.base / "coinlark_config.json");
  }
}

TEST(ResolveLocations, NonAsciiFolderNames) {
  Dirs d;
  // The u8 prefix makes the path convert from UTF-8 rather than from the platform's narrow
  // encoding.
  const fs::path appdata = d.root / fs::path(u8"사용자") / "AppData";
  const Locations loc = resolve_locations({d.base, appdata, std::nullopt});
  expect_config_dir(loc, d.base, appdata / "CoinlarkWidget");

  Config cfg = default_config();
  cfg["salary_mode"] = "annual";
  ASSERT_TRUE(save_config(cfg, loc.CONFIG_PATH));
  EXPECT_EQ(load_config(loc.CONFIG_PATH)["salary_mode"], "annual");
}

// The file the program reads and writes is the one resolved at start-up:
// the calls without a path go there.
TEST(Locations, LoadAndSaveUseTheValuesInForce) {
  Dirs d;
  const Locations mine = resolve_locations({d.base, d.appdata, std::nullopt});
  // The locations are shared by the whole process, so the earlier ones are kept for putting back.
  const Locations saved = locations();
  init_locations(mine);
  Config cfg = default_config();
  cfg["salary_mode"] = "annual";
  const bool stored = save_config(cfg);
  const Config loaded = load_config();
  // Results are held in stored and loaded so that the earlier locations are back in force before
  // the checks run.
  init_locations(saved);

  EXPECT_TRUE(stored);
  EXPECT_TRUE(fs::is_regular_file(d.appdata / "CoinlarkWidget" / "coinlark_config.json"));
  EXPECT_EQ(loaded["salary_mode"], "annual");
}

}  // namespace
}  // namespace coinlark
