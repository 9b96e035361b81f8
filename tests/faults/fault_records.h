#pragma once
// The two records the fault tests save over each other: a short one and a
// long one (several pages of text), so that a save can be cut at many
// points and a damaged file could not pass for either.
#include <string>

#include "settings/config.h"

namespace coinlark::faults {

inline Config record_a() {
  Config c = default_config();
  c["salary_amount"] = 3000000.0;
  return c;
}

inline Config record_b() {
  Config c = default_config();
  c["salary_mode"] = "annual";
  c["salary_amount"] = 42000000.0;
  c["work_start"] = "08:30";
  c["메모"] = std::string(3000, 'x') + " 점심은 12시";
  return c;
}

inline std::string text_of(const Config& c) { return serialize_config(c, native_newline()); }

}  // namespace coinlark::faults
