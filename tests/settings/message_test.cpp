// The warning after a failed save: its fixed text and the file's path, both
// in UTF-8 whatever form the system keeps paths in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/config.h"

namespace coinlark {
namespace {

namespace fs = std::filesystem;

// Written as bytes so that a source file read in the wrong encoding shows.
const std::string kFixedText =
    "\xEC\x84\xA4\xEC\xA0\x95\xEC\x9D\x84 \xEC\xA0\x80\xEC\x9E\xA5\xED\x95\x98\xEC\xA7\x80 "
    "\xEB\xAA\xBB\xED\x96\x88\xEC\x96\xB4\xEC\x9A\x94.\n"
    "\xEB\x8B\xA4\xEC\x9D\x8C \xEC\x8B\xA4\xED\x96\x89 \xEC\x8B\x9C "
    "\xEC\xB4\x88\xEA\xB8\xB0\xED\x99\x94\xEB\x90\xA0 \xEC\x88\x98 "
    "\xEC\x9E\x88\xEC\x96\xB4\xEC\x9A\x94.\n"
    "\xEA\xB2\xBD\xEB\xA1\x9C: ";

// U+D64D U+AE38 U+B3D9, a user folder name.
const std::string kUserUtf8 = "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99";

TEST(SaveFailureMessage, FixedTextThenThePathInUtf8) {
#ifdef _WIN32
  const fs::path root = L"C:\\Users";
  const std::string root_utf8 = "C:\\Users";
  const std::string sep = "\\";
#else
  const fs::path root = "/home";
  const std::string root_utf8 = "/home";
  const std::string sep = "/";
#endif
  struct Case {
    fs::path path;
    std::string expected_path;
  };
  const Case cases[] = {
      {root / "kim" / "CoinlarkWidget" / "coinlark_config.json",
       root_utf8 + sep + "kim" + sep + "CoinlarkWidget" + sep + "coinlark_config.json"},
      // Built from UTF-16 so that on Windows the conversion to UTF-8 is
      // what is tested.
      {root / fs::path(u"\uD64D\uAE38\uB3D9") / "CoinlarkWidget" / "coinlark_config.json",
       root_utf8 + sep + kUserUtf8 + sep + "CoinlarkWidget" + sep + "coinlark_config.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected_path);
    EXPECT_EQ(save_failure_message(c.path), kFixedText + c.expected_path);
  }
}

}  // namespace
}  // namespace coinlark
