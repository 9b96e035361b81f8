#include "settings/locations.h"

#include <system_error>

#include "settings/platform.h"

namespace coinlark {

namespace {

// Function-local so that it is constructed before its first use, whatever
// the order of static initialisation.
Locations& current() {
  static Locations loc;
  return loc;
}

// Creates `dir` with its parents; true only when a folder stands there after.
bool ensure_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return false;
  return std::filesystem::is_directory(dir, ec) && !ec;
}

}  // namespace

LocationInputs current_location_inputs() {
  LocationInputs in;
  try {
    in.base_dir = platform::program_dir();
    in.appdata = platform::env_path("APPDATA");
    in.user_config_dir = platform::user_config_dir();
  } catch (...) {
    // Whatever was gathered stays; resolve_locations copes with gaps.
  }
  return in;
}

Locations resolve_locations(const LocationInputs& in) {
  Locations loc;
  try {
    loc.BASE_DIR = in.base_dir;
    std::filesystem::path appdata = in.base_dir;
    if (in.appdata && !in.appdata->empty()) {
      appdata = *in.appdata;
    } else if (in.user_config_dir && !in.user_config_dir->empty()) {
      appdata = *in.user_config_dir;
    }
    const std::filesystem::path dir = appdata / "CoinlarkWidget";
    // Without its own folder the file still has a home beside the program.
    loc.CONFIG_DIR = ensure_folder(dir) ? dir : in.base_dir;
    loc.CONFIG_PATH = loc.CONFIG_DIR / "coinlark_config.json";
  } catch (...) {
    try {
      loc.BASE_DIR = in.base_dir;
      loc.CONFIG_DIR = in.base_dir;
      loc.CONFIG_PATH = in.base_dir / "coinlark_config.json";
    } catch (...) {
      // Only memory exhaustion gets here; an empty result beats a throw.
    }
  }
  return loc;
}

const Locations& locations() { return current(); }

void init_locations(const Locations& loc) { current() = loc; }

}  // namespace coinlark
