// POSIX side of the command line's texts: the standard streams, always.
#include <cstdio>

#include "app/shell/command.h"

namespace coinlark::shell {

void show_command_line_text(std::string_view utf8, Stream stream) {
  std::FILE* out = stream == Stream::Out ? stdout : stderr;
  (void)std::fwrite(utf8.data(), 1, utf8.size(), out);
  (void)std::fflush(out);
}

}  // namespace coinlark::shell
