// The desktop tests' program: the shipped main() on a wall clock that stands
// still, by default at Wednesday 2025-03-12 14:00:00, the moment whose
// figures the tests read (at 3,000,000 a month: 57,416 today, 861,244 this
// month); COINLARK_FROZEN_AT="YYYY-MM-DD HH:MM:SS" names another. Timers
// keep the real monotonic clock. Preloading a clock library into the
// program instead hangs it under AddressSanitizer, whose allocator is not
// ready when such a library looks up its symbols, and needs Wine's server
// started under the same library on Windows.
#include <cstdio>
#include <cstdlib>

#include "app/program_clock.h"
#include "engine/moment.h"

namespace coinlark {

namespace {

Moment frozen_moment() {
  const char* text = std::getenv("COINLARK_FROZEN_AT");
  if (text == nullptr || *text == '\0') return make_moment(2025, 3, 12, 14, 0);
  int year = 0;
  unsigned month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  char end = 0;
  if (std::sscanf(text, "%d-%u-%u %d:%d:%d%c", &year, &month, &day, &hour, &minute, &second,
                  &end) != 6) {
    // A test that names a moment the program cannot read must not run on
    // another one and compare figures that happen to match.
    std::fprintf(stderr, "COINLARK_FROZEN_AT: not \"YYYY-MM-DD HH:MM:SS\": %s\n", text);
    std::exit(2);
  }
  return make_moment(year, month, day, hour, minute, second);
}

}  // namespace

Clock program_clock() {
  const Moment at = frozen_moment();
  return [at] { return at; };
}

}  // namespace coinlark
