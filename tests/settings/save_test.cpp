// Writing the settings file: round trips and failures that must leave the
// old file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "settings/config.h"
#include "test_support.h"

namespace coinlark {
namespace {

using test::as_text;
using test::TempDir;

// A file in the writer's own form with keys the program does not use:
// nested containers, Korean text, control characters, reals at both ends of
// the range, whole numbers beyond 32 bits, booleans and null.
const std::string kRichFile =
    "{\n"
    "  \"salary_mode\": \"annual\",\n"
    "  \"salary_amount\": 42000000.0,\n"
    "  \"work_start\": \"08:30\",\n"
    "  \"work_end\": \"17:30\",\n"
    "  \"lunch_start\": \"12:00\",\n"
    "  \"lunch_end\": \"13:00\",\n"
    "  \"메모\": \"점심 \\\"특\\\" / 끝\",\n"
    "  \"control\": \"\\u0001\\u001f\\b\\f\\n\\r\\t\\\\\",\n"
    "  \"nested\": {\n"
    "    \"list\": [\n"
    "      1,\n"
    "      -2,\n"
    "      2.5,\n"
    "      [],\n"
    "      {},\n"
    "      [\n"
    "        true,\n"
    "        false,\n"
    "        null\n"
    "      ]\n"
    "    ],\n"
    "    \"inner\": {\n"
    "      \"deep\": \"값\"\n"
    "    }\n"
    "  },\n"
    "  \"big_real\": 1.5e+16,\n"
    "  \"huge_real\": 1.7976931348623157e+308,\n"
    "  \"small_real\": 1e-05,\n"
    "  \"tiny_real\": 5e-324,\n"
    "  \"positional\": 1000000000000000.0,\n"
    "  \"neg_zero\": -0.0,\n"
    "  \"whole\": 18446744073709551615,\n"
    "  \"negative_whole\": -9223372036854775808,\n"
    "  \"flag_on\": true,\n"
    "  \"flag_off\": false,\n"
    "  \"nothing\": null,\n"
    "  \"empty_list\": [],\n"
    "  \"empty_obj\": {}\n"
    "}";

TEST(SaveConfig, RichFileRoundTripsByteForByte) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, test::with_newlines(kRichFile, test::kNativeNewline));
  const Config first = load_config(path);
  ASSERT_TRUE(first["nested"]["list"].is_array());  // really parsed, not defaults

  ASSERT_TRUE(save_config(first, path));
  EXPECT_EQ(test::read_bytes(path), test::with_newlines(kRichFile, test::kNativeNewline));
  EXPECT_EQ(as_text(load_config(path)), as_text(first));
}

TEST(SaveConfig, OtherSpellingsAreRewrittenInTheFileForm) {
  // The same record as kRichFile, compact, with escapes and number forms
  // that the writer does not use itself, and keys in another order.
  const std::string compact =
      "{\"work_end\":\"17:30\",\"\\uba54\\ubaa8\":\"\\uc810\\uc2ec \\\"\\ud2b9\\\" \\/ "
      "\\ub05d\",\"control\":\"\\u0001\\u001F\\u0008\\u000c\\u000A\\r\\t\\\\\","
      "\"nested\":{\"list\":[1,-2,25e-1,[ ],{ },[true,false,null]],\"inner\":"
      "{\"deep\":\"\\uAC12\"}},\"big_real\":15E15,\"huge_real\":1.7976931348623157e308,"
      "\"small_real\":0.00001,\"tiny_real\":4.9406564584124654e-324,\"positional\":1e15,"
      "\"neg_zero\":-0.0e0,\"whole\":18446744073709551615,"
      "\"negative_whole\":-9223372036854775808,\"flag_on\":true,\"flag_off\":false,"
      "\"nothing\":null,\"empty_list\":[],\"empty_obj\":{},\"salary_mode\":\"annual\","
      "\"salary_amount\":4.2e7,\"work_start\":\"08:30\"}";
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, compact);
  ASSERT_TRUE(save_config(load_config(path), path));
  EXPECT_EQ(test::read_bytes(path), test::with_newlines(kRichFile, test::kNativeNewline));
}

TEST(SaveConfig, ReplacesLongerOldFileAndLeavesNoOtherFile) {
  TempDir dir;
  const auto path = dir / "coinlark_config.json";
  test::write_bytes(path, std::string(10000, ' ') + kRichFile);
  ASSERT_TRUE(save_config(default_config(), path));
  EXPECT_EQ(test::read_bytes(path), test::with_newlines(test::kDefaultsText, test::kNativeNewline));
  EXPECT_EQ(test::entries(dir.path()), std::vector<std::string>{"coinlark_config.json"});
}

// Every file and folder below `root` with the bytes of each file.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const auto rel = std::filesystem::relative(e.path(), root).generic_string();
    out[rel] = e.is_regular_file() ? test::read_bytes(e.path()) : std::string("<dir>");
  }
  return out;
}

TEST(SaveConfig, FailuresReturnFalseAndChangeNothing) {
  struct Case {
    const char* name;
    void (*prepare)(const std::filesystem::path& root);
    const char* target;  // relative to root
  };
  const Case cases[] = {
      {"missing folder", [](const std::filesystem::path&) {}, "absent/coinlark_config.json"},
      {"parent is a file",
       [](const std::filesystem::path& root) { test::write_bytes(root / "blocker", "old"); },
       "blocker/coinlark_config.json"},
      {"folder at path",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directory(root / "coinlark_config.json");
         test::write_bytes(root / "coinlark_config.json" / "inside", "keep me");
       },
       "coinlark_config.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    test::write_bytes(dir / "neighbour.json", kRichFile);
    c.prepare(dir.path());
    const auto before = snapshot(dir.path());
    EXPECT_FALSE(save_config(default_config(), dir / c.target));
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

}  // namespace
}  // namespace coinlark
