#include "app/program_clock.h"

namespace coinlark {

// No clock given: Coinlark reads the local wall clock.
Clock program_clock() { return {}; }

}  // namespace coinlark
