#pragma once
// Shared pieces of the fuzz targets: a strict comparison of two records, and
// a way to stop with a message that libFuzzer reports as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "settings/config.h"

namespace coinlark::fuzz {

// Prints what went wrong and aborts; libFuzzer keeps the input as a crash
// artifact and the run fails.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "FUZZ PROPERTY VIOLATED: %s\n%.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// True when `a` and `b` are the same record in every respect the file can
// express: member order, the kind of every number (whole or real), and the
// exact bits of every real (so 0.0 and -0.0 differ). nlohmann's own == would
// call 1 and 1.0 equal and ignore -0.0.
inline bool same_record(const Config& a, const Config& b) {
  const auto whole = [](const Config& v) {
    return v.is_number_integer() || v.is_number_unsigned();
  };
  if (whole(a) || whole(b)) {
    if (!whole(a) || !whole(b)) return false;
    // Signed and unsigned wholes are the same kind to the file (the reader
    // picks unsigned for any non-negative literal).
    const bool neg_a = a.is_number_integer() && a.get<std::int64_t>() < 0;
    const bool neg_b = b.is_number_integer() && b.get<std::int64_t>() < 0;
    if (neg_a != neg_b) return false;
    return neg_a ? a.get<std::int64_t>() == b.get<std::int64_t>()
                 : a.get<std::uint64_t>() == b.get<std::uint64_t>();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Config::value_t::object: {
      if (a.size() != b.size()) return false;
      auto ib = b.items().begin();
      for (const auto& [key, value] : a.items()) {
        if (key != ib.key() || !same_record(value, ib.value())) return false;
        ++ib;
      }
      return true;
    }
    case Config::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_record(a[i], b[i])) return false;
      return true;
    }
    case Config::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      return a == b;  // strings, booleans, null
  }
}

}  // namespace coinlark::fuzz
