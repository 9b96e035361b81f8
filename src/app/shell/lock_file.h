#pragma once
// POSIX form of the single-instance token: an exclusive advisory lock on a
// small file in the user's runtime folder. Declared apart from shell.h
// because only the POSIX build has it; tests use it to put the lock file in
// a folder of their own.
#include <filesystem>
#include <string_view>

#include "app/shell/shell.h"

namespace coinlark::shell {

// File name of the lock, named after the mutex without its namespace prefix.
inline constexpr std::string_view LOCK_FILE_STEM = "CoinlarkWidget_SingleInstance_Mutex";

// Where acquire_single_instance() takes its lock: LOCK_FILE_STEM + ".lock" in
// $XDG_RUNTIME_DIR when that is an absolute path of an existing folder (it is
// private to the user); otherwise LOCK_FILE_STEM + ".<uid>.lock" in the
// temporary folder, which all users share, so that another user's instance
// never blocks ours.
std::filesystem::path default_lock_file();

// Takes an exclusive lock on `lock_file` (created with mode 0600 if missing)
// and keeps its descriptor open for the rest of the process. AlreadyRunning
// when another open of the file holds the lock; Proceed when the lock was
// taken and also when the file cannot be used at all (missing folder, a
// symbolic link, a file of another user, a file system without locks).
Guard acquire_single_instance_at(const std::filesystem::path& lock_file) noexcept;

}  // namespace coinlark::shell
