#pragma once
// A save cut short between creating its temporary file and the rename (the
// process killed, the machine off) leaves that file behind; each one holds a
// copy of the salary and nothing else ever removes it. The walk is the same
// on every system; which names are a save's temporary files is each
// system's own.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace coinlark::platform::detail {

// Removes the files beside `target` named "." + its name + "." + a tail
// that `is_temp_tail` accepts (given the tail in the system's own form).
// Only files are touched, and nothing fails: tidying up is for a later
// save if it cannot be done now. One instance saves at a time.
template <typename IsTempTail>
void remove_leftover_temps(const std::filesystem::path& target, IsTempTail is_temp_tail) {
  namespace fs = std::filesystem;
  using Char = fs::path::value_type;
  const auto dot = static_cast<Char>('.');
  const fs::path::string_type prefix = dot + target.filename().native() + dot;
  std::error_code ec;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path file_name = it->path().filename();
    const auto& name = file_name.native();
    if (!name.starts_with(prefix)) continue;
    std::error_code type_ec;
    if (is_temp_tail(std::basic_string_view<Char>(name).substr(prefix.size())) &&
        it->is_regular_file(type_ec))
      fs::remove(it->path(), type_ec);
  }
}

}  // namespace coinlark::platform::detail
