// Reading the settings file and the defaults.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "settings/config.h"
#include "settings/locations.h"
#include "test_support.h"

namespace coinlark {
namespace {

using test::as_text;
using test::TempDir;

const std::string kDefaultsText =
    "{\n"
    "  \"salary_mode\": \"monthly\",\n"
    "  \"salary_amount\": 0,\n"
    "  \"work_start\": \"09:00\",\n"
    "  \"work_end\": \"18:00\",\n"
    "  \"lunch_start\": \"12:00\",\n"
    "  \"lunch_end\": \"13:00\"\n"
    "}";

Config load_text(const TempDir& dir, std::string_view bytes) {
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, bytes);
  return load_config(path);
}

TEST(Defaults, SixKeysInOrderWithWholeZeroAmount) {
  const Config& d = default_config();
  const std::vector<std::pair<std::string, Config>> expected = {
      {"salary_mode", "monthly"}, {"salary_amount", 0},     {"work_start", "09:00"},
      {"work_end", "18:00"},      {"lunch_start", "12:00"}, {"lunch_end", "13:00"}};
  ASSERT_TRUE(d.is_object());
  ASSERT_EQ(d.size(), expected.size());
  std::size_t i = 0;
  for (const auto& [key, value] : d.items()) {
    EXPECT_EQ(key, expected[i].first);
    EXPECT_EQ(value, expected[i].second) << key;
    ++i;
  }
  EXPECT_TRUE(d["salary_amount"].is_number_integer());
}

TEST(LoadConfig, NothingAtPathGivesDefaults) {
  TempDir dir;
  EXPECT_EQ(as_text(load_config(dir / "coinlark_config.json")), kDefaultsText);
  EXPECT_EQ(as_text(load_config(dir / "missing" / "coinlark_config.json")), kDefaultsText);
}

TEST(LoadConfig, FolderAtPathGivesDefaults) {
  TempDir dir;
  std::filesystem::create_directory(dir / "coinlark_config.json");
  EXPECT_EQ(as_text(load_config(dir / "coinlark_config.json")), kDefaultsText);
}

// Every one of these would, if wrongly accepted, change salary_mode or
// salary_amount, so the defaults can only come from rejecting the file.
struct RejectCase {
  const char* name;
  std::string bytes;
};
// Keeps test names short and free of addresses.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class RejectedFile : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedFile, GivesDefaults) {
  TempDir dir;
  EXPECT_EQ(as_text(load_text(dir, GetParam().bytes)), kDefaultsText);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RejectedFile,
    ::testing::Values(
        RejectCase{"Empty", std::string()}, RejectCase{"TopLevelNumber", std::string("2500000")},
        RejectCase{"TopLevelString", std::string("\"salary_amount\"")},
        RejectCase{"TopLevelArray", std::string("[1, 2, 3]")},
        RejectCase{"TopLevelNull", std::string("null")},
        RejectCase{"ByteOrderMark", std::string("\xEF\xBB\xBF{\"salary_mode\": \"annual\"}")},
        RejectCase{"ByteOrderMarkCrLf",
                   std::string("\xEF\xBB\xBF{\r\n  \"salary_amount\": 5\r\n}")},
        RejectCase{"Truncated", std::string("{\"salary_mode\": \"annual\"")},
        RejectCase{"TrailingComma", std::string("{\"salary_mode\": \"annual\",}")},
        RejectCase{"TrailingText", std::string("{\"salary_mode\": \"annual\"} x")},
        RejectCase{"Comment", std::string("// note\n{\"salary_mode\": \"annual\"}")},
        RejectCase{"SingleQuotes", std::string("{'salary_mode': 'annual'}")},
        RejectCase{"NaN", std::string("{\"salary_mode\": \"annual\", \"salary_amount\": NaN}")},
        RejectCase{"Infinity",
                   std::string("{\"salary_mode\": \"annual\", \"salary_amount\": Infinity}")},
        RejectCase{"Overflow",
                   std::string("{\"salary_mode\": \"annual\", \"salary_amount\": 1e400}")},
        RejectCase{"InvalidByteInString",
                   std::string("{\"salary_mode\": \"annual\", \"note\": \"\xFF\"}")},
        RejectCase{"OverlongInString",
                   std::string("{\"salary_mode\": \"annual\", \"note\": \"\xC0\xAF\"}")},
        RejectCase{"SurrogateInString",
                   std::string("{\"salary_mode\": \"annual\", \"note\": \"\xED\xA0\x80\"}")},
        RejectCase{"CutSequenceInString",
                   std::string("{\"salary_mode\": \"annual\", \"note\": \"\xEA\xB8\"}")},
        RejectCase{"Latin1Text",
                   std::string("{\"salary_mode\": \"annual\", \"note\": \"caf\xE9\"}")},
        RejectCase{"Utf16", std::string("{\0\"\0a\0\"\0:\0 \0"
                                        "1\0}\0",
                                        16)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadConfig, OnlyAmountKeepsWholeNumberAndDefaultOrder) {
  TempDir dir;
  const Config cfg = load_text(dir, "{\"salary_amount\": 2500000}");
  EXPECT_TRUE(cfg["salary_amount"].is_number_integer());
  EXPECT_EQ(as_text(cfg),
            "{\n"
            "  \"salary_mode\": \"monthly\",\n"
            "  \"salary_amount\": 2500000,\n"
            "  \"work_start\": \"09:00\",\n"
            "  \"work_end\": \"18:00\",\n"
            "  \"lunch_start\": \"12:00\",\n"
            "  \"lunch_end\": \"13:00\"\n"
            "}");
}

TEST(LoadConfig, NumberWithExponentReadsAsReal) {
  TempDir dir;
  const Config cfg = load_text(dir, "{\"salary_amount\": 3e6}");
  ASSERT_TRUE(cfg["salary_amount"].is_number_float());
  EXPECT_EQ(cfg["salary_amount"].get<double>(), 3000000.0);
}

TEST(LoadConfig, ExtraKeyIsKeptAndWrittenBackAfterLunchEnd) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, "{\"note\": \"hi\", \"salary_mode\": \"annual\"}");
  Config cfg = load_config(path);
  cfg["salary_amount"] = 2500000.0;  // what the settings dialog stores
  ASSERT_TRUE(save_config(cfg, path));
  EXPECT_EQ(test::read_bytes(path), test::with_newlines("{\n"
                                                        "  \"salary_mode\": \"annual\",\n"
                                                        "  \"salary_amount\": 2500000.0,\n"
                                                        "  \"work_start\": \"09:00\",\n"
                                                        "  \"work_end\": \"18:00\",\n"
                                                        "  \"lunch_start\": \"12:00\",\n"
                                                        "  \"lunch_end\": \"13:00\",\n"
                                                        "  \"note\": \"hi\"\n"
                                                        "}",
                                                        test::kNativeNewline));
}

TEST(LoadConfig, DuplicateKeyCountsOnceWithLastValue) {
  TempDir dir;
  const Config cfg = load_text(dir,
                               "{\"b\": 1, \"work_end\": \"17:00\", \"a\": 2, \"b\": 3,"
                               " \"work_end\": \"19:00\", \"salary_mode\": \"annual\"}");
  EXPECT_EQ(as_text(cfg),
            "{\n"
            "  \"salary_mode\": \"annual\",\n"
            "  \"salary_amount\": 0,\n"
            "  \"work_start\": \"09:00\",\n"
            "  \"work_end\": \"19:00\",\n"
            "  \"lunch_start\": \"12:00\",\n"
            "  \"lunch_end\": \"13:00\",\n"
            "  \"b\": 3,\n"
            "  \"a\": 2\n"
            "}");
}

TEST(LoadConfig, ValuesAreTakenWithoutTypeCheck) {
  TempDir dir;
  const Config cfg =
      load_text(dir,
                "{\"salary_mode\": 7, \"salary_amount\": \"lots\", \"work_start\": \"9:5\","
                " \"work_end\": null, \"lunch_start\": [12], \"lunch_end\": {\"h\": 13}}");
  EXPECT_EQ(cfg["salary_mode"], 7);
  EXPECT_EQ(cfg["salary_amount"], "lots");
  EXPECT_EQ(cfg["work_start"], "9:5");
  EXPECT_TRUE(cfg["work_end"].is_null());
  EXPECT_EQ(cfg["lunch_start"], Config::array({12}));
  EXPECT_EQ(cfg["lunch_end"], Config::object({{"h", 13}}));
  EXPECT_EQ(cfg.size(), 6u);
}

TEST(LoadConfig, LfAndCrLfFilesReadAlike) {
  const std::string lf =
      "{\n  \"salary_mode\": \"annual\",\n  \"salary_amount\": 42000000.0,\n"
      "  \"note\": [\n    1,\n    \"x\"\n  ]\n}\n";
  TempDir dir;
  const std::string from_lf = as_text(load_text(dir, lf));
  EXPECT_NE(from_lf, kDefaultsText);
  EXPECT_EQ(as_text(load_text(dir, test::with_newlines(lf, "\r\n"))), from_lf);
}

TEST(LoadConfig, WithoutPathUsesConfigPathInForce) {
  TempDir dir;
  const Locations saved = locations();
  init_locations({dir.path(), dir.path(), dir / "coinlark_config.json"});

  test::write_bytes(dir / "coinlark_config.json", "{\"salary_mode\": \"annual\"}");
  const Config loaded = load_config();
  Config changed = loaded;
  changed["work_end"] = "17:30";
  const bool saved_ok = save_config(changed);
  init_locations(saved);

  EXPECT_EQ(loaded["salary_mode"], "annual");
  ASSERT_TRUE(saved_ok);
  EXPECT_EQ(load_config(dir / "coinlark_config.json")["work_end"], "17:30");
}

}  // namespace
}  // namespace coinlark
