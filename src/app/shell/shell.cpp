// The part of the shell layer that is the same on every system.
#include "app/shell/shell.h"

namespace coinlark::shell {

bool single_instance_guard(const std::function<void()>& notify_already_running) {
  if (acquire_single_instance() != Guard::AlreadyRunning) return true;
  if (notify_already_running) notify_already_running();
  return false;
}

}  // namespace coinlark::shell
