// Reading the settings file and the defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "settings/config.h"
#include "settings/locations.h"
#include "test_support.h"

namespace coinlark {
namespace {

using namespace std::string_literals;
using test::as_text;
using test::kDefaultsText;
using test::TempDir;

// Pins down what the loader makes of given bytes: a record with the six default keys first, a fall
// back to the defaults when the file is refused, or a value kept as its source text. Tests put the
// bytes in a temporary folder, through load_text or directly, load them and compare the record's
// text or single members; a few skip the disk and call read_config_text. Two tables drive
// parameterised suites: RejectedFile for refused files, KeptAsText for values that must come
// through a load and save byte for byte. The last test swaps the process-wide locations and has to
// put them back.
Config load_text(const TempDir& dir, std::string_view bytes) {
  // RejectedFile opens this same name again after the helper has returned, so the two spellings
  // must stay equal.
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
  // An ASSERT, not an EXPECT: the loop below indexes expected by position and would run past its
  // end if the record held more keys.
  ASSERT_EQ(d.size(), expected.size());
  std::size_t i = 0;
  for (const auto& [key, value] : d.items()) {
    EXPECT_EQ(key, expected[i].first);
    EXPECT_EQ(value, expected[i].second) << key;
    ++i;
  }
  // The loop cannot see this, since nlohmann's == takes 0 and 0.0 as equal. A default of 0.0 would
  // pass there and fail only here.
  EXPECT_TRUE(d["salary_amount"].is_number_integer());
}

TEST(LoadConfig, NothingAtPathGivesDefaults) {
  TempDir dir;
  EXPECT_EQ(as_text(load_config(dir / "coinlark_config.json")), kDefaultsText);
  // Here the parent folder is absent as well, not just the file.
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
  // A std::string rather than a C string, because some cases hold NUL bytes that must count
  // towards the length.
  std::string bytes;
};
// Keeps test names short and free of addresses.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class RejectedFile : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedFile, GivesDefaultsAndIsFlaggedDamaged) {
  TempDir dir;
  EXPECT_EQ(as_text(load_text(dir, GetParam().bytes)), kDefaultsText);
  // Reads the file load_text left in the folder. Matching text alone could not tell a refused file
  // from one that merely spells out the defaults; the damaged flag does.
  const LoadedConfig loaded = load_settings(dir / "coinlark_config.json");
  EXPECT_TRUE(loaded.damaged);
  EXPECT_EQ(as_text(loaded.config), kDefaultsText);
  // The same bytes without the disk: the refusal must come from the reader itself, as an empty
  // optional.
  EXPECT_FALSE(read_config_text(GetParam().bytes).has_value());
}

// Cases with a NUL byte need the s suffix or an explicit length, or the string would end at the
// first NUL. Utf16 is eight characters of two bytes each, hence 16; its literal is split before
// the 1 because \0 followed by 1 would be read as the single octal escape \01. The lambda turns
// each name into part of a test name, so names must be unique and made of letters and digits.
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
        // Bytes after the object, hidden behind a NUL byte or not.
        RejectCase{"NulThenObject", "{\"salary_mode\": \"annual\"}\0{\"salary_amount\": 1}"s},
        RejectCase{"NulAtEnd", "{\"salary_mode\": \"annual\"}\0"s},
        RejectCase{"NulInString", "{\"salary_mode\": \"annual\", \"n\": \"\0\"}"s},
        // Values the reader keeps as their text are kept only where the
        // rest of the file is strict JSON.
        RejectCase{"OverflowWithLeadingZero",
                   std::string("{\"salary_mode\": \"annual\", \"salary_amount\": 01e400}")},
        RejectCase{"OverflowRunOn",
                   std::string("{\"salary_mode\": \"annual\", \"salary_amount\": 1e400e1}")},
        RejectCase{"HugeWholeRunOn",
                   std::string("{\"salary_mode\": \"annual\", \"n\": 123456789012345678901x}")},
        RejectCase{"LoneSurrogateInName",
                   std::string("{\"salary_mode\": \"annual\", \"\\ud800\": 1}")},
        RejectCase{"LoneSurrogateBesideControl",
                   std::string("{\"salary_mode\": \"annual\", \"n\": \"\\ud800\x01\"}")},
        RejectCase{"LoneSurrogateBesideBadEscape",
                   std::string("{\"salary_mode\": \"annual\", \"n\": \"\\ud800\\x\"}")},
        RejectCase{"LoneSurrogateUnclosed",
                   std::string("{\"salary_mode\": \"annual\", \"n\": \"\\ud800}")},
        RejectCase{"LoneSurrogateAtTop", std::string("\"\\ud800\"")},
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

// The exponent alone decides the kind: 3e6 has no decimal point and a whole value, yet must not
// become an integer.
TEST(LoadConfig, NumberWithExponentReadsAsReal) {
  TempDir dir;
  const Config cfg = load_text(dir, "{\"salary_amount\": 3e6}");
  ASSERT_TRUE(cfg["salary_amount"].is_number_float());
  EXPECT_EQ(cfg["salary_amount"].get<double>(), 3000000.0);
}

// The file puts note first, but the saved text has it last: default keys take their fixed places
// and the user's own keys follow. Assigning to salary_amount replaces the default 0 where it
// stands, and the real value is written with its .0.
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

// A repeated key keeps the place of its first appearance and takes its last value. So b stays
// ahead of a although its value 3 comes later in the file, and work_end reads 19:00 in its default
// place.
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
  // The named factories state the kind outright; nlohmann otherwise guesses array or object from
  // the shape of a braced list.
  EXPECT_EQ(cfg["lunch_start"], Config::array({12}));
  EXPECT_EQ(cfg["lunch_end"], Config::object({{"h", 13}}));
  EXPECT_EQ(cfg.size(), 6u);
}

// A file whose salary overflows a double, with a time and a key of the
// user's own: only the salary is beyond use, and only the salary is touched.
TEST(LoadConfig, OverflowingAmountKeepsTheOtherKeys) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, "{\"salary_amount\": 1e400, \"work_start\": \"08:00\", \"note\": \"x\"}");
  const LoadedConfig loaded = load_settings(path);
  EXPECT_FALSE(loaded.damaged);
  // On a const record nlohmann's operator[] adds nothing and requires the key to exist.
  const Config& cfg = loaded.config;
  EXPECT_FALSE(cfg["salary_amount"].is_number());
  EXPECT_EQ(kept_text_of(cfg["salary_amount"]), "1e400");
  EXPECT_EQ(cfg["work_start"], "08:00");
  EXPECT_EQ(cfg["note"], "x");
  EXPECT_EQ(cfg["salary_mode"], "monthly");
  // Six default keys plus note.
  EXPECT_EQ(cfg.size(), 7u);
}

// The file in the writer's own form around `value`, once as a key of the
// user's own and once as the salary.
std::string file_with(std::string_view value) {
  // Must match the writer's output exactly, in key order, indentation and the .0 of the real,
  // because callers compare the saved bytes with this text. Several values differ from the
  // defaults, such as 08:00 against 09:00, so a fall back to the defaults would show.
  return "{\n"
         "  \"salary_mode\": \"annual\",\n"
         "  \"salary_amount\": 42000000.0,\n"
         "  \"work_start\": \"08:00\",\n"
         "  \"work_end\": \"17:30\",\n"
         "  \"lunch_start\": \"12:00\",\n"
         "  \"lunch_end\": \"13:00\",\n"
         "  \"extra\": " +
         std::string(value) +
         ",\n"
         "  \"note\": \"x\"\n"
         "}";
}

struct KeptCase {
  const char* name;
  // For a string the surrounding quotes and escapes are part of the value, since the kept text is
  // compared with them included.
  std::string value;  // as written in the file
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptAsText : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptAsText, LoadsWithTheRestAndIsWrittenBackAsItWas) {
  const std::string& value = GetParam().value;
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  // Saving writes the platform's line ends, so the input has them too; otherwise the byte
  // comparison after the save would fail on newlines alone.
  const std::string file = test::with_newlines(file_with(value), test::kNativeNewline);
  test::write_bytes(path, file);

  const LoadedConfig loaded = load_settings(path);
  ASSERT_FALSE(loaded.damaged);
  const Config& cfg = loaded.config;
  EXPECT_TRUE(is_kept_text(cfg["extra"]));
  EXPECT_EQ(kept_text_of(cfg["extra"]), value);
  EXPECT_EQ(cfg["work_start"], "08:00");
  EXPECT_EQ(cfg["note"], "x");

  ASSERT_TRUE(save_config(cfg, path));
  EXPECT_EQ(test::read_bytes(path), file);

  // The same value in one of the six keys is kept all the same.
  const auto in_amount = read_config_text("{\"salary_amount\": " + value + ", \"note\": \"x\"}");
  ASSERT_TRUE(in_amount.has_value());
  EXPECT_EQ(kept_text_of((*in_amount)["salary_amount"]), value);
  EXPECT_EQ((*in_amount)["note"], "x");
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptAsText,
    ::testing::Values(KeptCase{"Overflow", "1e400"}, KeptCase{"OverflowNegative", "-1E+400"},
                      KeptCase{"OverflowLongFraction", "17976931348623159.5e292"},
                      KeptCase{"OverflowWithoutExponent", "1" + std::string(309, '0')},
                      KeptCase{"OverflowRealWithoutExponent", "2" + std::string(308, '0') + ".5"},
                      KeptCase{"Whole30Digits", "123456789012345678901234567890"},
                      KeptCase{"WholeNegative20Digits", "-98765432109876543210"},
                      KeptCase{"WholeJustAbove64Bits", "18446744073709551616"},
                      KeptCase{"WholeJustBelow64Bits", "-9223372036854775809"},
                      KeptCase{"LoneHighSurrogate", "\"a\\ud800b\""},
                      KeptCase{"LoneLowSurrogate", "\"\\uDC00\""},
                      KeptCase{"TwoHighSurrogates", "\"\\ud800\\ud800\""},
                      KeptCase{"LoneBesideAPairAndEscapes",
                               "\"\\\"\\udbff\\u0041 \\ud83d\\ude00 \\\\ \xEA\xB0\x92\""},
                      KeptCase{"LowThenHigh", "\"\\udc00\\ud800\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadConfig, KeptTextInsideNestedValues) {
  // Continues the line of "extra", itself two spaces deep, so elements start at four spaces and
  // the closing bracket returns to two.
  const std::string value =
      "[\n"
      "    1e400,\n"
      "    {\n"
      "      \"a\": \"\\ud800\",\n"
      "      \"b\": [\n"
      "        99999999999999999999999,\n"
      "        1\n"
      "      ]\n"
      "    }\n"
      "  ]";
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  const std::string file = test::with_newlines(file_with(value), test::kNativeNewline);
  test::write_bytes(path, file);
  const Config cfg = load_config(path);
  const Config& extra = cfg["extra"];
  ASSERT_TRUE(extra.is_array());
  EXPECT_EQ(kept_text_of(extra[0]), "1e400");
  EXPECT_EQ(kept_text_of(extra[1]["a"]), "\"\\ud800\"");
  EXPECT_EQ(kept_text_of(extra[1]["b"][0]), "99999999999999999999999");
  // The neighbour of a kept number is still an ordinary one: keeping applies to the single value,
  // not to the array around it.
  EXPECT_EQ(extra[1]["b"][1], 1);
  ASSERT_TRUE(save_config(cfg, path));
  EXPECT_EQ(test::read_bytes(path), file);
}

// Numbers and strings at the edge of what the parser holds stay ordinary
// values.
TEST(LoadConfig, ValuesTheParserHoldsAreNotKeptAsText) {
  struct Case {
    const char* text;
    Config value;
  };
  // The other side of the limits in the KeptAsText table: 18446744073709551615 is still held, one
  // more is not. Underflow differs from overflow, as 1e-400 simply reads as 0.0, and a number with
  // a decimal point is a real however many digits it has.
  const Case cases[] = {
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1e-400", 0.0},
      {"12345678901234567890.5", 12345678901234567890.5},
      {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto cfg = read_config_text(std::string("{\"n\": ") + c.text + "}");
    // A failure here ends the whole test, so the cases after it are not run.
    ASSERT_TRUE(cfg.has_value());
    EXPECT_FALSE(is_kept_text((*cfg)["n"]));
    // Compares texts because nlohmann's == would let a whole 0 pass for the real 0.0.
    EXPECT_EQ(as_text((*cfg)["n"]), as_text(c.value));
  }
}

TEST(LoadConfig, LfAndCrLfFilesReadAlike) {
  const std::string lf =
      "{\n  \"salary_mode\": \"annual\",\n  \"salary_amount\": 42000000.0,\n"
      "  \"note\": [\n    1,\n    \"x\"\n  ]\n}\n";
  TempDir dir;
  const std::string from_lf = as_text(load_text(dir, lf));
  // Without this, two refused files would both give the defaults and count as alike.
  EXPECT_NE(from_lf, kDefaultsText);
  EXPECT_EQ(as_text(load_text(dir, test::with_newlines(lf, "\r\n"))), from_lf);
}

TEST(LoadConfig, WithoutPathUsesConfigPathInForce) {
  TempDir dir;
  // Held by value, so the next call cannot change what is restored later.
  const Locations saved = locations();
  init_locations({dir.path(), dir.path(), dir / "coinlark_config.json"});

  test::write_bytes(dir / "coinlark_config.json", "{\"salary_mode\": \"annual\"}");
  const Config loaded = load_config();
  Config changed = loaded;
  changed["work_end"] = "17:30";
  // The result is stored, not asserted on the spot: a failing ASSERT returns at once and would
  // leave later tests with this temporary folder as their location.
  const bool saved_ok = save_config(changed);
  init_locations(saved);

  EXPECT_EQ(loaded["salary_mode"], "annual");
  ASSERT_TRUE(saved_ok);
  // Names the path outright, as the old locations are back in force; finding 17:30 there shows
  // that the save without a path went to the file set above.
  EXPECT_EQ(load_config(dir / "coinlark_config.json")["work_end"], "17:30");
}

}  // namespace
}  // namespace coinlark
