// Any record the reader gives, saved and read again, is the same record:
// member order, whole numbers against reals, the exact bits of every real and
// every string. The saved text is the writer's own form, so a second save
// would write the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "settings/config.h"

using coinlark::Config;
using coinlark::fuzz::fail;
using coinlark::fuzz::Scratch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto input = coinlark::fuzz::scratch().file("input.json");
  const auto saved = coinlark::fuzz::scratch().file("coinlark_config.json");
  Scratch::write(input, data, size);
  const Config first = coinlark::load_config(input);

  // Whatever the reader accepted must be writable: a record the widget
  // cannot save would make every later apply fail.
  if (!coinlark::save_config(first, saved)) fail("save of a loaded record failed", first.dump());
  const std::string text = Scratch::read(saved);
  if (text != coinlark::serialize_config(first, coinlark::native_newline()))
    fail("file differs from the writer's text", text);

  const Config second = coinlark::load_config(saved);
  if (!coinlark::fuzz::same_record(first, second))
    fail("record changed by save and load", first.dump() + "\n---\n" + second.dump());

  if (coinlark::serialize_config(second, coinlark::native_newline()) != text)
    fail("second save would write other bytes", text);
  return 0;
}
