// The desktop tests' program: the shipped main() on a wall clock that stands
// still, by default at Wednesday 2025-03-12 14:00:00, the moment whose
// figures the tests read (at 3,000,000 a month: 57,416 today, 861,244 this
// month); COINLARK_FROZEN_AT="YYYY-MM-DD HH:MM:SS" names another. With
// COINLARK_FROZEN_FILE naming a file that holds such a moment, the clock
// reads it at every look, so a test moves time on by putting a new moment
// there (a whole file renamed over the old) and reads what the next refresh
// shows. Timers keep the real monotonic clock. Preloading a clock library
// into the program instead hangs it under AddressSanitizer, whose allocator
// is not ready when such a library looks up its symbols, and needs Wine's
// server started under the same library on Windows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/program_clock.h"
#include "engine/moment.h"

namespace coinlark {

namespace {

Moment moment_of(const char* text) {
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

Moment frozen_moment() {
  const char* text = std::getenv("COINLARK_FROZEN_AT");
  if (text == nullptr || *text == '\0') return make_moment(2025, 3, 12, 14, 0);
  return moment_of(text);
}

Moment moment_in(const std::string& file) {
  char line[64] = {};
  std::FILE* in = std::fopen(file.c_str(), "r");
  const bool read = in != nullptr && std::fgets(line, sizeof line, in) != nullptr;
  if (in != nullptr) std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "COINLARK_FROZEN_FILE: cannot read %s\n", file.c_str());
    std::exit(2);
  }
  line[std::strcspn(line, "\r\n")] = '\0';
  return moment_of(line);
}

}  // namespace

Clock program_clock() {
  const char* file = std::getenv("COINLARK_FROZEN_FILE");
  if (file != nullptr && *file != '\0')
    return [path = std::string(file)] { return moment_in(path); };
  const Moment at = frozen_moment();
  return [at] { return at; };
}

}  // namespace coinlark
