#pragma once
// Where the settings file lives, decided once at start-up.
#include <filesystem>
#include <optional>

namespace coinlark {

struct Locations {
  std::filesystem::path BASE_DIR;     // folder of the running program
  std::filesystem::path CONFIG_DIR;   // app-data/CoinlarkWidget, or BASE_DIR
  std::filesystem::path CONFIG_PATH;  // CONFIG_DIR/coinlark_config.json
};

// What the resolution depends on, gathered from the environment (or a test).
struct LocationInputs {
  std::filesystem::path base_dir;
  std::optional<std::filesystem::path> appdata;          // APPDATA, if set and not empty
  std::optional<std::filesystem::path> user_config_dir;  // non-Windows only: XDG_CONFIG_HOME or ~/.config
};

// Reads the environment of this process: APPDATA (wide on Windows), and
// elsewhere XDG_CONFIG_HOME / HOME, plus the program's own folder.
LocationInputs current_location_inputs();

// Picks the app-data folder, creates CONFIG_DIR (falling back to BASE_DIR
// when that fails) and joins the file name. Never throws.
Locations resolve_locations(const LocationInputs& in);

// The locations in force for this run; set once by init_locations().
const Locations& locations();
void init_locations(const Locations& loc);

}  // namespace coinlark
