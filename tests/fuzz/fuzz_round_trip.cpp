// Any record the reader gives, written and read again, is the same record:
// member order, whole numbers against reals, the exact bits of every real and
// every string, and every value kept as its text. The written text is the
// writer's own form, so a second save would write the same bytes again. All
// in memory: the file, its atomic replacement and its faults are the
// settings and fault tests' part, and the disk would only slow this down.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "settings/config.h"

using coinlark::Config;
using coinlark::fuzz::fail;

namespace {

// Whatever the reader accepted is written and read again: the same record,
// and a second save writes the same bytes.
void check_round_trip(const Config& first) {
  // A record the widget cannot save would make every later apply fail.
  std::string text;
  try {
    text = coinlark::serialize_config(first, coinlark::native_newline());
  } catch (const std::exception& e) {
    fail("a loaded record cannot be written", e.what());
  }

  const auto second = coinlark::read_config_text(text);
  if (!second) fail("the writer's text is not a settings file", text);
  if (!coinlark::fuzz::same_record(first, *second))
    fail("record changed by save and load", first.dump() + "\n---\n" + second->dump());

  if (coinlark::serialize_config(*second, coinlark::native_newline()) != text)
    fail("second save would write other bytes", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = coinlark::read_config_text(bytes);
  if (read) {
    check_round_trip(*read);
    return 0;
  }
  // A file the reader refuses leaves the defaults, the same record every
  // time: its round trip is checked once, not again for each such input
  // (most of what mutation makes), which would only slow the search down.
  static const bool defaults_checked = (check_round_trip(coinlark::default_config()), true);
  (void)defaults_checked;
  return 0;
}
