// The pure decisions of the shell layer, the same on every system.
#include "app/shell/shell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace coinlark::shell {
namespace {

struct StyleCase {
  std::uint32_t in;
  std::uint32_t out;
};

TEST(TaskbarExStyle, ClearsToolWindowSetsAppWindowKeepsTheRest) {
  const StyleCase cases[] = {
      {0x0u, 0x40000u},                        // nothing set
      {0x80u, 0x40000u},                       // tool window becomes app window
      {0x40000u, 0x40000u},                    // already an app window
      {0x80u | 0x8u | 0x40000u, 0x40008u},     // both, plus topmost
      {0x80u | 0x8u | 0x80000u, 0xC0008u},     // topmost and layered stay
      {0xFFFFFFFFu, 0xFFFFFF7Fu},              // every other bit kept
      {0xFFFFFF7Fu & ~0x40000u, 0xFFFFFF7Fu},  // only the app-window bit added
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << c.in);
    EXPECT_EQ(taskbar_ex_style(c.in), c.out);
  }
}

TEST(Decide, OnlyAlreadyExistsMeansAnotherInstance) {
  EXPECT_EQ(decide(183), Guard::AlreadyRunning);
  // New mutex, access denied, invalid parameter, and the neighbours of 183.
  for (const unsigned long error : {0ul, 5ul, 87ul, 182ul, 184ul}) {
    SCOPED_TRACE(error);
    EXPECT_EQ(decide(error), Guard::Proceed);
  }
}

TEST(ShellNames, WideMutexNameMatchesUtf8Name) {
  constexpr std::string_view narrow = MUTEX_NAME_UTF8;
  constexpr std::size_t wide_size = sizeof MUTEX_NAME_WIDE / sizeof MUTEX_NAME_WIDE[0] - 1;
  ASSERT_EQ(wide_size, narrow.size());
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    EXPECT_EQ(MUTEX_NAME_WIDE[i], static_cast<wchar_t>(narrow[i])) << "at " << i;
  }
  // One backslash after the namespace, none elsewhere.
  EXPECT_EQ(narrow, "Global\\CoinlarkWidget_SingleInstance_Mutex");
  EXPECT_EQ(narrow.find('\\'), narrow.rfind('\\'));
}

TEST(ShellNames, NoticeTextIsExactUtf8) {
  // Written as bytes so that a source file read in the wrong encoding shows.
  constexpr std::string_view expected =
      "Coinlark\xEA\xB0\x80 \xEC\x9D\xB4\xEB\xAF\xB8 \xEC\x8B\xA4\xED\x96\x89 "
      "\xEC\xA4\x91\xEC\x9D\xB4\xEC\x97\x90\xEC\x9A\x94.\n"
      "\xEC\x9E\x91\xEC\x97\x85\xED\x91\x9C\xEC\x8B\x9C\xEC\xA4\x84\xEC\x9D\xB4\xEB\x82\x98 "
      "\xED\x8A\xB8\xEB\xA0\x88\xEC\x9D\xB4 \xEC\x95\x84\xEC\x9D\xB4\xEC\xBD\x98\xEC\x9D\x84 "
      "\xED\x99\x95\xEC\x9D\xB8\xED\x95\xB4\xEC\xA3\xBC\xEC\x84\xB8\xEC\x9A\x94.";
  EXPECT_EQ(std::string_view(ALREADY_RUNNING_TEXT), expected);
  EXPECT_STREQ(ALREADY_RUNNING_CAPTION, "Coinlark");
}

}  // namespace
}  // namespace coinlark::shell
