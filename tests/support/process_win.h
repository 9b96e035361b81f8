#pragma once
// Child processes for the Windows tests: a program of the project started
// with pipes for its standard streams, the way the tests watch what it
// decides.
#include <windows.h>

#include <cwchar>
#include <string>

namespace coinlark::test {

// A started child: its process handle and this side's pipe ends (null where
// the child was given none). The caller closes them.
struct ChildW {
  HANDLE process = nullptr;
  HANDLE input = nullptr;   // write end of the child's standard input
  HANDLE output = nullptr;  // read end of its standard output (and errors)
  HANDLE errors = nullptr;  // read end of its errors, when apart from the output
};

// Starts `program` with its output and errors on one pipe (on two when
// `separate_errors`) and, when `with_input`, its input on another.
// `environment` is a block for CreateProcessW (null: this process's own),
// `folder` its working folder (null: this process's), `arguments` what
// follows the program's quoted name on its command line. Only the child's
// ends are inheritable, and only during the start, so no child holds
// another's pipe open (its input would never end). Returns false, with
// nothing left open, when it cannot start.
inline bool start_child(const std::wstring& program, ChildW& child, bool with_input,
                        const wchar_t* environment = nullptr, const wchar_t* folder = nullptr,
                        const std::wstring& arguments = L"", bool separate_errors = false) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, FALSE};
  HANDLE child_in = nullptr;
  HANDLE child_out = nullptr;
  HANDLE child_err = nullptr;
  HANDLE my_in = nullptr;
  HANDLE my_out = nullptr;
  HANDLE my_err = nullptr;
  const auto close_all = [&] {
    for (const HANDLE h : {child_in, child_out, child_err, my_in, my_out, my_err})
      if (h != nullptr) ::CloseHandle(h);
  };
  if (!::CreatePipe(&my_out, &child_out, &sa, 0) ||
      (separate_errors && !::CreatePipe(&my_err, &child_err, &sa, 0)) ||
      (with_input && !::CreatePipe(&child_in, &my_in, &sa, 0))) {
    close_all();
    return false;
  }
  ::SetHandleInformation(child_out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  if (child_err != nullptr)
    ::SetHandleInformation(child_err, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  if (child_in != nullptr)
    ::SetHandleInformation(child_in, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = child_in;
  si.hStdOutput = child_out;
  si.hStdError = child_err != nullptr ? child_err : child_out;
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + program + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  std::wstring environment_copy;
  if (environment != nullptr) {
    // A block ends at its first empty string; CreateProcessW may write to it.
    const wchar_t* end = environment;
    while (*end != L'\0') end += std::wcslen(end) + 1;
    environment_copy.assign(environment, end + 1);
  }
  const BOOL started = ::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                        environment != nullptr ? CREATE_UNICODE_ENVIRONMENT : 0,
                                        environment != nullptr ? environment_copy.data() : nullptr,
                                        folder, &si, &pi);
  ::CloseHandle(child_out);
  if (child_err != nullptr) ::CloseHandle(child_err);
  if (child_in != nullptr) ::CloseHandle(child_in);
  child_in = child_out = child_err = nullptr;
  if (!started) {
    const DWORD error = ::GetLastError();
    close_all();
    ::SetLastError(error);
    return false;
  }
  ::CloseHandle(pi.hThread);
  child.process = pi.hProcess;
  child.input = my_in;
  child.output = my_out;
  child.errors = my_err;
  return true;
}

// One line of the child's output, without its line break; blocks until the
// line is complete or the output ends.
inline std::string read_line(HANDLE output) {
  std::string line;
  char c = 0;
  DWORD n = 0;
  while (::ReadFile(output, &c, 1, &n, nullptr) && n == 1 && c != '\n') line += c;
  return line;
}

// Everything the child writes until its output ends.
inline std::string read_all(HANDLE output) {
  std::string bytes;
  char buf[4096];
  DWORD n = 0;
  while (::ReadFile(output, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
  return bytes;
}

}  // namespace coinlark::test
