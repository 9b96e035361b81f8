#pragma once
// Word from the platform that the desktop's notification area may have gone
// away, so that the tray icon need not ask for it over and over: a program
// whose card is hidden then has nothing of its own that wakes it.
#include <functional>
#include <memory>

namespace coinlark::tray {

class AreaWatch {
 public:
  virtual ~AreaWatch() = default;

  // Calls `changed` from the event loop, for as long as the returned watch
  // lives, whenever the notification area may have gone; the caller then
  // asks whether it is still there. None where the platform cannot tell:
  // there the caller must keep asking.
  static std::unique_ptr<AreaWatch> follow(std::function<void()> changed);
};

}  // namespace coinlark::tray
