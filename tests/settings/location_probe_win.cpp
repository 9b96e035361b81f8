// Test helper (Windows): the start-up reduced to the settings store. Decides
// the locations from this process's own environment and program folder, as
// main() does, loads the settings, stores a yearly salary of 42,000,000 as
// the settings dialog would, saves, and prints one line: "saved " or
// "not-saved ", then the file's path in UTF-8.
#include <windows.h>

#include <string>

#include "settings/config.h"
#include "settings/locations.h"

int main() {
  using namespace coinlark;
  init_locations(resolve_locations(current_location_inputs()));
  Config cfg = load_config();
  cfg["salary_mode"] = "annual";
  cfg["salary_amount"] = 42000000.0;
  const bool saved = save_config(cfg);

  const std::u8string path = locations().CONFIG_PATH.u8string();
  std::string line = saved ? "saved " : "not-saved ";
  line.append(path.begin(), path.end());
  line += '\n';
  // Straight to the handle: the C runtime's text mode would add a CR.
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
  return saved ? 0 : 1;
}
