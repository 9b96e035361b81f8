// The text form of the settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "settings/config.h"
#include "test_support.h"

namespace coinlark {
namespace {

using test::TempDir;

// The text of a one-member object {"x": v}.
std::string member_text(const Config& v) {
  // The parameter is a Config, so the caller's argument type decides the form: 0 is stored as an
  // integer and gives "0", while 0.0 is stored as a real and gives "0.0".
  Config cfg = Config::object();
  cfg["x"] = v;
  return serialize_config(cfg, "\n");
}

TEST(JsonWriter, AnnualSalaryExampleByteForByte) {
  Config cfg = default_config();
  cfg["salary_mode"] = "annual";
  cfg["salary_amount"] = 42000000.0;
  const std::string expected =
      "{\n"
      "  \"salary_mode\": \"annual\",\n"
      "  \"salary_amount\": 42000000.0,\n"
      "  \"work_start\": \"09:00\",\n"
      "  \"work_end\": \"18:00\",\n"
      "  \"lunch_start\": \"12:00\",\n"
      "  \"lunch_end\": \"13:00\"\n"
      "}";
  EXPECT_EQ(serialize_config(cfg, "\n"), expected);
  // The line break is an argument of serialize_config, so the same text is checked with both kinds
  // on every platform. save_config takes no such argument and is compared with the native one
  // below.
  EXPECT_EQ(serialize_config(cfg, "\r\n"), test::with_newlines(expected, "\r\n"));

  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  // Stops here on failure, since the next check reads the file this call should have made.
  ASSERT_TRUE(save_config(cfg, path));
  EXPECT_EQ(test::read_bytes(path), test::with_newlines(expected, test::kNativeNewline));
}

struct RealCase {
  double value;
  const char* text;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.text; }

class RealForm : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealForm, ShortestRoundTripWithFractionOrExponent) {
  const auto& [value, text] = GetParam();
  // For RealCase{0.1, "0.1"} the whole text is an opening brace, a line with two spaces and "x":
  // 0.1, and a closing brace.
  EXPECT_EQ(member_text(value), std::string("{\n  \"x\": ") + text + "\n}");

  // The text must read back to the very same double, sign of zero included.
  const Config back = Config::parse(text);
  // Without a fraction or exponent, 42000000 would read back as an integer and the member would
  // change type over a save and a load.
  ASSERT_TRUE(back.is_number_float()) << text;
  const double d = back.get<double>();
  // Compares bytes because == holds between 0.0 and -0.0 and would let a lost sign pass.
  EXPECT_EQ(std::memcmp(&d, &value, sizeof d), 0) << text;
}

// The rows sit on both sides of each switch: 0.0001 (exponent -4) is positional and 1e-05 is not;
// 1e15 is positional and 1e16 is not. 9999999999999998.0 is the largest double below 1e16, so it
// still has exponent 15. Digits are only as many as the round trip needs: 5e-324 takes one,
// 1.2345678901234567e+19 takes seventeen.
INSTANTIATE_TEST_SUITE_P(
    Table, RealForm,
    ::testing::Values(
        // Positional: decimal exponent -4..15.
        RealCase{3000000.0, "3000000.0"}, RealCase{2500000.0, "2500000.0"},
        RealCase{42000000.0, "42000000.0"}, RealCase{0.1, "0.1"}, RealCase{0.0001, "0.0001"},
        RealCase{0.00012345, "0.00012345"}, RealCase{1e15, "1000000000000000.0"},
        RealCase{9999999999999998.0, "9999999999999998.0"}, RealCase{123.456, "123.456"},
        RealCase{1.5, "1.5"}, RealCase{-2.75, "-2.75"}, RealCase{0.0, "0.0"},
        RealCase{-0.0, "-0.0"}, RealCase{1.0 / 3.0, "0.3333333333333333"},
        RealCase{1234567.125, "1234567.125"},
        // Exponent form outside that range, at least two exponent digits.
        RealCase{1e16, "1e+16"}, RealCase{1.5e16, "1.5e+16"}, RealCase{1e-05, "1e-05"},
        RealCase{-1.25e-05, "-1.25e-05"}, RealCase{1e100, "1e+100"},
        RealCase{12345678901234567890.0, "1.2345678901234567e+19"},
        RealCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        RealCase{std::numeric_limits<double>::denorm_min(), "5e-324"}),
    [](const auto& info) {
      // GoogleTest needs unique names within the suite; the index provides that whatever name_of
      // makes of signs and dots.
      return "i" + std::to_string(info.index) + "_" + test::name_of(info.param.text);
    });

TEST(JsonWriter, WholeNumbersArePlainDigits) {
  EXPECT_EQ(member_text(0), "{\n  \"x\": 0\n}");
  EXPECT_EQ(member_text(2500000), "{\n  \"x\": 2500000\n}");
  EXPECT_EQ(member_text(-7), "{\n  \"x\": -7\n}");
  // The two ends of the 64-bit range need separate signed and unsigned handling. Going through a
  // double would also show: 18446744073709551615 would round to 18446744073709551616.
  EXPECT_EQ(member_text(std::numeric_limits<std::int64_t>::min()),
            "{\n  \"x\": -9223372036854775808\n}");
  EXPECT_EQ(member_text(std::numeric_limits<std::uint64_t>::max()),
            "{\n  \"x\": 18446744073709551615\n}");
}

// raw and written are std::string rather than const char* so that a NUL can be part of the data.
struct EscapeCase {
  const char* name;
  std::string raw;
  std::string written;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class StringEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(StringEscape, InValuesAndKeys) {
  const auto& [name, raw, written] = GetParam();
  EXPECT_EQ(member_text(raw), "{\n  \"x\": \"" + written + "\"\n}");
  // Keys must go through the same escaping as values, so the expected text reuses written in the
  // key's place.
  Config keyed = Config::object();
  keyed[raw] = 1;
  EXPECT_EQ(serialize_config(keyed, "\n"), "{\n  \"" + written + "\": 1\n}");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringEscape,
    ::testing::Values(EscapeCase{"Plain", "plain", "plain"}, EscapeCase{"Quote", "\"", "\\\""},
                      EscapeCase{"Backslash", "\\", "\\\\"},
                      EscapeCase{"NamedControls", "\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
                      EscapeCase{"Nul", std::string(1, '\0'), "\\u0000"},
                      EscapeCase{"OtherControls", "\x01\x0b\x1b\x1f",
                                 "\\u0001\\u000b\\u001b\\u001f"},
                      EscapeCase{"SlashAndDelete", " ~\x7f/", " ~\x7f/"},
                      // Non-ASCII stays raw UTF-8: Korean, accented Latin, an emoji.
                      EscapeCase{"Korean", "\xEA\xB8\x89\xEC\x97\xAC", "\xEA\xB8\x89\xEC\x97\xAC"},
                      EscapeCase{"Latin", "caf\xC3\xA9", "caf\xC3\xA9"},
                      EscapeCase{"Emoji", "\xF0\x9F\x92\xB0", "\xF0\x9F\x92\xB0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, NestedValuesOneElementPerLine) {
  Config cfg = Config::object();
  // Empty containers stay on one line as {} and [], even inside a list, while a filled one puts
  // each element on its own line, two spaces deeper per level: "c" is at the third level and gets
  // six.
  cfg["list"] = Config::array({1, Config::array({true, false}), Config::object(), Config::array()});
  cfg["obj"] = Config::object();
  cfg["obj"]["a"] = nullptr;
  cfg["obj"]["b"] = Config::object();
  cfg["obj"]["b"]["c"] = "d";
  // Added last and expected last: members keep the order of insertion. Sorted by name, empty_obj
  // would come first.
  cfg["empty_obj"] = Config::object();
  const std::string expected =
      "{\n"
      "  \"list\": [\n"
      "    1,\n"
      "    [\n"
      "      true,\n"
      "      false\n"
      "    ],\n"
      "    {},\n"
      "    []\n"
      "  ],\n"
      "  \"obj\": {\n"
      "    \"a\": null,\n"
      "    \"b\": {\n"
      "      \"c\": \"d\"\n"
      "    }\n"
      "  },\n"
      "  \"empty_obj\": {}\n"
      "}";
  EXPECT_EQ(serialize_config(cfg, "\n"), expected);
  EXPECT_EQ(serialize_config(cfg, "\r\n"), test::with_newlines(expected, "\r\n"));
}

TEST(JsonWriter, NonFiniteRealThrowsAndSaveKeepsOldFile) {
  // JSON has no number form for these three values, so there is nothing valid to write.
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  const std::string old_bytes = "{\"salary_mode\": \"annual\"}";
  // The old file is a good one, so the directory listing at the end must not show a damaged copy
  // either.
  test::write_bytes(path, old_bytes);
  for (const double v : bad) {
    Config top = default_config();
    top["salary_amount"] = v;
    EXPECT_THROW(serialize_config(top, "\n"), std::domain_error) << v;
    // save_config reports the same value as false instead of letting the exception out.
    EXPECT_FALSE(save_config(top, path)) << v;

    Config nested = default_config();
    // Puts the value inside an object inside an array, so a check of the top-level members alone
    // would not be enough.
    nested["extra"] = Config::array({1, Config::object({{"deep", v}})});
    EXPECT_THROW(serialize_config(nested, "\n"), std::domain_error) << v;
    EXPECT_FALSE(save_config(nested, path)) << v;
  }
  // One look after all six refused saves is enough, because nothing in the loop restores the file.
  EXPECT_EQ(test::read_bytes(path), old_bytes);
  EXPECT_EQ(test::entries(dir.path()), std::vector<std::string>{"coinlark_config.json"});
}

TEST(JsonWriter, MalformedUtf8StringIsRefused) {
  // Such bytes would give a file that the reader rejects; better to fail
  // the save and keep the old settings.
  for (const std::string bad : {"\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"}) {
    EXPECT_THROW(member_text(bad), std::domain_error);
    Config keyed = Config::object();
    keyed[bad] = 1;
    EXPECT_THROW(serialize_config(keyed, "\n"), std::domain_error);
  }
}

}  // namespace
}  // namespace coinlark
