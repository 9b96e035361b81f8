// The desktop tests' program: the shipped main() on a wall clock that stands
// still at Wednesday 2025-03-12 14:00:00, the moment whose figures the tests
// read (at 3,000,000 a month: 57,416 today, 861,244 this month). Timers
// keep the real monotonic clock. Preloading a clock library into the
// program instead hangs it under AddressSanitizer, whose allocator is not
// ready when such a library looks up its symbols.
#include "app/program_clock.h"
#include "engine/moment.h"

namespace coinlark {

Clock program_clock() {
  return [] { return make_moment(2025, 3, 12, 14, 0); };
}

}  // namespace coinlark
