#pragma once
// Sets or removes an environment variable of this process for one scope.
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace coinlark::test {

#ifdef _WIN32
// Wide, so that a value in any script (a user folder named in Korean) is set
// as it is.
class EnvOverride {
 public:
  EnvOverride(const wchar_t* name, const std::optional<std::wstring>& value) : name_(name) {
    const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (needed > 0) {
      std::wstring old(needed, L'\0');
      const DWORD n = ::GetEnvironmentVariableW(name, old.data(), needed);
      if (n < needed) old_ = old.substr(0, n);
    }
    ::SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
  }
  ~EnvOverride() { ::SetEnvironmentVariableW(name_.c_str(), old_ ? old_->c_str() : nullptr); }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  std::wstring name_;
  std::optional<std::wstring> old_;
};
#else
class EnvOverride {
 public:
  EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};
#endif

}  // namespace coinlark::test
