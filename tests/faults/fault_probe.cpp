// Saves the fault tests' records, in a process of its own so that it can
// be given a fault library or be killed.
//
//   fault_probe save PATH a|b   exit status 0 when saved, 1 when not
//   fault_probe loop PATH       saves b, a, b, a, ... until killed, writing
//                               one byte to standard output after each save
#include <unistd.h>

#include <cstring>

#include "fault_records.h"

int main(int argc, char** argv) {
  using namespace coinlark::faults;
  if (argc == 4 && std::strcmp(argv[1], "save") == 0) {
    const bool saved =
        coinlark::save_config(std::strcmp(argv[3], "a") == 0 ? record_a() : record_b(), argv[2]);
    return saved ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "loop") == 0) {
    const coinlark::Config records[] = {record_b(), record_a()};
    for (unsigned long i = 0;; ++i) {
      coinlark::save_config(records[i % 2], argv[2]);
      if (::write(1, ".", 1) != 1) return 3;
    }
  }
  return 2;
}
