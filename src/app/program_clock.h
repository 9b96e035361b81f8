#pragma once
// The clock the program's main() runs the card on. The program links the
// definition that gives the local wall clock; the desktop tests link the
// same main() with one that stands still, so the shipped program carries no
// switch for its time.
#include "app/coinlark.h"

namespace coinlark {

Clock program_clock();

}  // namespace coinlark
