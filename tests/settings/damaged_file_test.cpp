// A file the reader cannot take at all is run on the defaults, and the save
// that replaces it keeps its bytes beside it first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/config.h"
#include "test_support.h"

namespace coinlark {
namespace {

using namespace std::string_literals;
using test::TempDir;
namespace fs = std::filesystem;

// Starts from default_config() and sets only the two salary members, so the four times in
// kAnnualText come from the defaults. Changing a default there means changing that text too.
Config annual() {
  Config cfg = default_config();
  cfg["salary_mode"] = "annual";
  cfg["salary_amount"] = 42000000.0;
  return cfg;
}

// annual() as the file holds it.
const std::string kAnnualText =
    "{\n"
    "  \"salary_mode\": \"annual\",\n"
    "  \"salary_amount\": 42000000.0,\n"
    "  \"work_start\": \"09:00\",\n"
    "  \"work_end\": \"18:00\",\n"
    "  \"lunch_start\": \"12:00\",\n"
    "  \"lunch_end\": \"13:00\"\n"
    "}";

struct DamagedCase {
  const char* name;
  std::string bytes;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamagedCase. It prints the name because the bytes may hold a NUL or invalid UTF-8.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, FirstSaveKeepsItsBytesBesideIt) {
  const std::string& bytes = GetParam().bytes;
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  const auto kept = dir / "coinlark_config.json.damaged";
  test::write_bytes(path, bytes);
  EXPECT_EQ(damaged_copy_path(path), kept);

  const LoadedConfig loaded = load_settings(path);
  EXPECT_TRUE(loaded.damaged);
  EXPECT_EQ(test::as_text(loaded.config), test::kDefaultsText);
  EXPECT_EQ(test::read_bytes(path), bytes) << "loading never writes";

  // save_settings gets only the config and the path, not the earlier load result, so it has to
  // find the damage on disk itself.
  const SaveResult first = save_settings(annual(), path);
  EXPECT_TRUE(first.saved);
  EXPECT_EQ(first.damaged_copy, kept);
  EXPECT_EQ(test::read_bytes(kept), bytes);
  // kAnnualText is written with "\n", while the saved file has the platform's line ends, so the
  // text is converted before the bytes are compared.
  EXPECT_EQ(test::read_bytes(path), test::with_newlines(kAnnualText, test::kNativeNewline));
  EXPECT_FALSE(load_settings(path).damaged);

  // The file is the program's own now: later saves keep nothing more, and
  // leave the copy alone.
  const SaveResult second = save_settings(default_config(), path);
  EXPECT_TRUE(second.saved);
  EXPECT_EQ(second.damaged_copy, std::nullopt);
  EXPECT_EQ(test::read_bytes(kept), bytes);
  // Comparing the whole listing also catches a leftover temporary file, which checks on the two
  // known names would miss.
  EXPECT_EQ(test::entries(dir.path()),
            (std::vector<std::string>{"coinlark_config.json", "coinlark_config.json.damaged"}));
}

// TrailingBytes needs the s suffix: as a plain literal it would end at the NUL, leaving a
// well-formed object that is not damaged. NotAnObject is valid JSON and is refused only for its
// top-level type.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(DamagedCase{"Empty", ""},
                      DamagedCase{"SyntaxError", "{\"salary_mode\": \"annual\",}"},
                      DamagedCase{"ByteOrderMark", "\xEF\xBB\xBF{\"salary_mode\": \"annual\"}"},
                      DamagedCase{"NotAnObject", "[\"annual\", 42000000]"},
                      DamagedCase{"TrailingBytes", "{\"salary_mode\": \"annual\"}\0\xFF junk\n"s},
                      DamagedCase{"NotUtf8", "{\"note\": \"caf\xE9\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFile, NewestIsKeptOverAnOlderCopy) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  const auto kept = damaged_copy_path(path);
  // There is one name for the copy, so a second damaged file takes the place of the first. No load
  // comes before the save here.
  test::write_bytes(kept, "older damage");
  test::write_bytes(path, "newer damage");
  EXPECT_EQ(save_settings(annual(), path).damaged_copy, kept);
  EXPECT_EQ(test::read_bytes(kept), "newer damage");
}

TEST(DamagedFile, GoodOrMissingFileIsReplacedWithoutACopy) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  const auto kept = damaged_copy_path(path);
  // The order matters: the "no file" round must run first, because its save leaves a file at path.
  for (const bool file_there : {false, true}) {
    SCOPED_TRACE(file_there ? "good file" : "no file");
    if (file_there) test::write_bytes(path, "{\"salary_amount\": 1e400, \"note\": \"\\ud800\"}");
    EXPECT_FALSE(load_settings(path).damaged);
    const SaveResult r = save_settings(annual(), path);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.damaged_copy, std::nullopt);
    EXPECT_FALSE(fs::exists(kept));
  }
}

TEST(DamagedFile, CopyThatCannotBeMadeStopsTheSave) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  const auto kept = damaged_copy_path(path);
  // A folder with something in it holds the copy's name, so no file can be put there.
  fs::create_directory(kept);
  test::write_bytes(kept / "inside", "mine");
  test::write_bytes(path, "{oops");

  const SaveResult r = save_settings(annual(), path);
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.damaged_copy, std::nullopt);
  EXPECT_FALSE(save_config(annual(), path));
  // With no copy made, path still has the only instance of these bytes, so both refused saves must
  // leave it untouched.
  EXPECT_EQ(test::read_bytes(path), "{oops");
  EXPECT_EQ(test::read_bytes(kept / "inside"), "mine");
  EXPECT_EQ(test::entries(dir.path()),
            (std::vector<std::string>{"coinlark_config.json", "coinlark_config.json.damaged"}));
}

}  // namespace
}  // namespace coinlark
