#pragma once
// Shared pieces of the fuzz targets: a private scratch file for the settings
// store, which reads and writes only files, a strict comparison of two
// records, and a way to stop with a message that libFuzzer reports as a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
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

// A folder of this process's own, in memory where the system offers that,
// removed when the process exits normally (libFuzzer exits through exit()
// when its time is up).
class Scratch {
 public:
  Scratch() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string templ = std::string(base) + "/coinlark-fuzz-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) fail("cannot create a scratch folder", templ);
    dir_ = templ;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::filesystem::path file(const char* name) const { return dir_ / name; }

  // Replaces the file's content with exactly these bytes.
  static void write(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (f == nullptr) fail("cannot open scratch file", p.native());
    if (size != 0 && std::fwrite(data, 1, size, f) != size) fail("short scratch write");
    if (std::fclose(f) != 0) fail("cannot close scratch file");
  }

  static std::string read(const std::filesystem::path& p) {
    std::string out;
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) fail("cannot read back", p.native());
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) != 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }

 private:
  std::filesystem::path dir_;
};

inline Scratch& scratch() {
  static Scratch s;
  return s;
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
