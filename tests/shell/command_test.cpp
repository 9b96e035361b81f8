// What a command line that needs no widget comes to, the same on every
// system: the text and the stream it goes to, the start at login asked to
// change, and the exit status.
#include "app/shell/command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace coinlark::shell {
namespace {

using Kind = Command::Kind;

struct Shown {
  std::string text;
  Stream stream;
};

struct Case {
  const char* name;
  Kind kind;
  const char* text;
  bool refused;  // the start at login answers with a failure, if asked
  std::optional<int> status;
  std::optional<Stream> stream;  // where a text went; none: nothing shown
  std::optional<bool> asked;     // the state asked for; none: not asked
};

TEST(CarryOut, TableOfRequests) {
  const Case cases[] = {
      {"no options", Kind::StartWidget, "", false, std::nullopt, std::nullopt, std::nullopt},
      {"help", Kind::ShowHelp, "Usage: coinlark\n", false, 0, Stream::Out, std::nullopt},
      {"version", Kind::ShowVersion, "coinlark 1.2.3\n", false, 0, Stream::Out, std::nullopt},
      {"mistake", Kind::Mistake, "coinlark: Unknown option 'x'.\n", false, 2, Stream::Err,
       std::nullopt},
      {"on", Kind::AutostartOn, "", false, 0, std::nullopt, true},
      {"off", Kind::AutostartOff, "", false, 0, std::nullopt, false},
      {"on refused", Kind::AutostartOn, "", true, 1, Stream::Err, true},
      {"off refused", Kind::AutostartOff, "", true, 1, Stream::Err, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AutostartChange change =
        c.refused ? AutostartChange{false, "/home/u/.config/autostart", "Read-only file system"}
                  : AutostartChange{};
    std::vector<Shown> shown;
    std::vector<bool> asked;
    const auto status = carry_out(
        {c.kind, c.text},
        [&](std::string_view text, Stream s) {
          shown.push_back({std::string(text), s});
        },
        [&](bool on) {
          asked.push_back(on);
          return change;
        });
    EXPECT_EQ(status, c.status);

    ASSERT_EQ(shown.size(), c.stream ? 1u : 0u);
    if (c.stream) {
      EXPECT_EQ(shown[0].stream, *c.stream);
      if (change.ok) {
        EXPECT_EQ(shown[0].text, c.text);
      } else {
        // Says which change failed, where, and why, on a line of its own.
        const std::string& text = shown[0].text;
        EXPECT_NE(text.find(*c.asked ? "turn on" : "turn off"), std::string::npos) << text;
        EXPECT_NE(text.find(change.place), std::string::npos) << text;
        EXPECT_NE(text.find(change.reason), std::string::npos) << text;
        EXPECT_EQ(text.back(), '\n');
      }
    }
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asked[0], *c.asked);
    }
  }
}

}  // namespace
}  // namespace coinlark::shell
