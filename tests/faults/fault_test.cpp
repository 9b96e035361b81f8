// Saving the settings under faults: a full disk, failing writes, flushes,
// closes and renames, a read-only folder, and the process killed at every
// step of a save and at random moments of a loop of saves. Whatever happens,
// the file afterwards holds the old text or the new text, byte for byte, and
// a save that did not happen reports false.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fault_records.h"
#include "files.h"
#include "process_posix.h"
#include "temp_dir.h"

namespace coinlark::faults {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "coinlark_config.json";

using test::entries;
using test::Outcome;
using test::read_bytes;
using test::spawn;
using test::wait_for;
using test::write_bytes;

// A private folder for the settings file and whatever a save leaves there.
class Folder {
 public:
  const fs::path& path() const { return dir_.path(); }
  fs::path file() const { return dir_ / kName; }

 private:
  test::TempDir dir_;
};

// The probe's environment for one fault in `dir`. The sanitizers' runtime
// must not insist on coming first among preloaded libraries.
std::vector<std::string> fault_env(const fs::path& dir, const std::string& fault) {
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  if (const char* old = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + old;
  return {"LD_PRELOAD=" FAULT_SHIM, "COINLARK_FAULT_DIR=" + dir.string(), "COINLARK_FAULT=" + fault,
          asan};
}

Outcome save(const fs::path& path, const char* which, const std::vector<std::string>& env = {}) {
  return wait_for(spawn({FAULT_PROBE, "save", path.string(), which}, env));
}

// --- failures that the save reports -------------------------------------

struct FailureCase {
  std::string fault;
  bool old_file;
};

class SaveFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailure, ReportsFalseAndLeavesTheOldFile) {
  const auto& c = GetParam();
  Folder dir;
  if (c.old_file) write_bytes(dir.file(), text_of(record_a()));
  const auto before = entries(dir.path());

  const Outcome o = save(dir.file(), "b", fault_env(dir.path(), c.fault));
  ASSERT_TRUE(o.exited) << "signal " << o.code;
  EXPECT_EQ(o.code, 1) << "the save must report the failure";
  EXPECT_EQ(entries(dir.path()), before) << "no temporary file may stay behind";
  if (c.old_file) {
    EXPECT_EQ(read_bytes(dir.file()), text_of(record_a()));
  }

  // Without the fault the same save goes through.
  EXPECT_EQ(save(dir.file(), "b").code, 0);
  EXPECT_EQ(read_bytes(dir.file()), text_of(record_b()));
}

std::vector<FailureCase> failure_cases() {
  const auto size = static_cast<long long>(text_of(record_b()).size());
  std::vector<FailureCase> out;
  for (const bool old_file : {true, false}) {
    for (const long long room : {0LL, 1LL, size / 2, size - 1})
      out.push_back({"enospc:" + std::to_string(room), old_file});
    for (const char* call : {"write", "fsync", "close", "rename"})
      out.push_back({std::string("eio:") + call, old_file});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFailure, ::testing::ValuesIn(failure_cases()),
                         [](const auto& info) {
                           std::string n =
                               info.param.fault + (info.param.old_file ? "_old" : "_new");
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// --- the real thing, where this system lets a test mount a small disk ----

// Runs `script` with sh in a mount namespace of its own, so that whatever
// it mounts vanishes with it. Empty when namespaces or mounts are refused.
std::optional<int> in_private_mounts(const std::string& script) {
  if (wait_for(spawn({"unshare", "-m", "sh", "-c", "mount -t tmpfs -o size=4k tmpfs /mnt"}, {}))
          .code != 0)
    return std::nullopt;
  const Outcome o = wait_for(spawn({"unshare", "-m", "sh", "-c", script}, {}));
  return o.exited ? o.code : -1;
}

TEST(RealFileSystem, FullDiskKeepsTheOldFile) {
  Folder dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directory(disk);
  write_bytes(dir.path() / "old", text_of(record_a()));
  // A 64 KiB disk holding the old file, the rest filled up; the copies of
  // what is on it afterwards are taken before the disk goes away.
  std::ostringstream script;
  script << "set -e; d='" << disk.string() << "'; o='" << dir.path().string() << "'\n"
         << "mount -t tmpfs -o size=64k tmpfs \"$d\"\n"
         << "cp \"$o/old\" \"$d/" << kName << "\"\n"
         << "dd if=/dev/zero of=\"$d/filler\" bs=1k 2>/dev/null || true\n"
         << "rc=0; '" << FAULT_PROBE << "' save \"$d/" << kName << "\" b || rc=$?\n"
         << "echo $rc > \"$o/rc\"; cp \"$d/" << kName << "\" \"$o/after\"\n"
         << "ls -A \"$d\" > \"$o/listing\"\n";
  const auto rc = in_private_mounts(script.str());
  if (!rc) GTEST_SKIP() << "this system does not let a test mount a small disk";
  ASSERT_EQ(*rc, 0);
  EXPECT_EQ(read_bytes(dir.path() / "rc"), "1\n");
  EXPECT_EQ(read_bytes(dir.path() / "after"), text_of(record_a()));
  EXPECT_EQ(read_bytes(dir.path() / "listing"), std::string(kName) + "\nfiller\n");
}

TEST(RealFileSystem, ReadOnlyFolderKeepsTheOldFile) {
  // As the superuser, folder permissions stop nothing; a file system
  // mounted read-only stops everyone.
  Folder dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directory(disk);
  write_bytes(dir.path() / "old", text_of(record_a()));
  std::ostringstream script;
  script << "set -e; d='" << disk.string() << "'; o='" << dir.path().string() << "'\n"
         << "mount -t tmpfs tmpfs \"$d\"\n"
         << "cp \"$o/old\" \"$d/" << kName << "\"\n"
         << "mount -o remount,ro \"$d\"\n"
         << "rc=0; '" << FAULT_PROBE << "' save \"$d/" << kName << "\" b || rc=$?\n"
         << "echo $rc > \"$o/rc\"; cp \"$d/" << kName << "\" \"$o/after\"\n"
         << "ls -A \"$d\" > \"$o/listing\"\n";
  const auto rc = in_private_mounts(script.str());
  if (!rc) GTEST_SKIP() << "this system does not let a test mount a file system";
  ASSERT_EQ(*rc, 0);
  EXPECT_EQ(read_bytes(dir.path() / "rc"), "1\n");
  EXPECT_EQ(read_bytes(dir.path() / "after"), text_of(record_a()));
  EXPECT_EQ(read_bytes(dir.path() / "listing"), std::string(kName) + "\n");
}

// --- killed while saving ------------------------------------------------

// Names in the folder other than the settings file: temporary files of
// saves that never finished.
std::vector<std::string> strays(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& n : entries(dir))
    if (n != kName) out.push_back(n);
  return out;
}

struct KillCase {
  const char* point;
  bool new_text_expected;  // the rename, the one step that makes it new, is done
};

class KilledAt : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledAt, FileIsOldOrNewNeverDamaged) {
  const auto& c = GetParam();
  Folder dir;
  ASSERT_EQ(save(dir.file(), "a").code, 0);
  const Outcome o = save(dir.file(), "b", fault_env(dir.path(), std::string("kill:") + c.point));
  ASSERT_FALSE(o.exited);
  ASSERT_EQ(o.code, SIGKILL);
  EXPECT_EQ(read_bytes(dir.file()), text_of(c.new_text_expected ? record_b() : record_a()));
  // A save cut short before its rename leaves its temporary file behind
  // (at most that one file, never under the settings file's name).
  EXPECT_LE(strays(dir.path()).size(), 1u);

  // The next start reads one of the two records, and the next save works
  // and clears what the cut-short one left.
  EXPECT_EQ(save(dir.file(), "a").code, 0);
  EXPECT_EQ(read_bytes(dir.file()), text_of(record_a()));
  EXPECT_EQ(strays(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KilledAt,
    ::testing::Values(KillCase{"before-write", false}, KillCase{"mid-write", false},
                      KillCase{"before-fsync", false}, KillCase{"before-close", false},
                      KillCase{"before-rename", false}, KillCase{"after-rename", true}),
    [](const auto& info) {
      std::string n = info.param.point;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

// A damaged file is copied aside before it is replaced; a save cut short or
// failing anywhere in that leaves its bytes in one of the two places.
class DamagedFileUnderFault : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedFileUnderFault, ItsBytesAreNeverLost) {
  const std::string damaged = "{\"salary_amount\": 3000000,\n";
  Folder dir;
  const fs::path kept = dir.file().string() + ".damaged";
  write_bytes(dir.file(), damaged);
  const Outcome o = save(dir.file(), "b", fault_env(dir.path(), GetParam()));
  EXPECT_TRUE(o.exited ? o.code == 1 : o.code == SIGKILL) << o.exited << " " << o.code;
  const std::string now = read_bytes(dir.file());
  if (now != damaged) {
    EXPECT_EQ(now, text_of(record_b()));
    EXPECT_EQ(read_bytes(kept), damaged);
  }

  EXPECT_EQ(save(dir.file(), "b").code, 0);
  EXPECT_EQ(read_bytes(dir.file()), text_of(record_b()));
  EXPECT_EQ(read_bytes(kept), damaged);
  EXPECT_EQ(entries(dir.path()),
            (std::vector<std::string>{kName, std::string(kName) + ".damaged"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedFileUnderFault,
                         ::testing::Values("kill:before-write", "kill:mid-write",
                                           "kill:before-fsync", "kill:before-close",
                                           "kill:before-rename", "kill:after-rename", "eio:write",
                                           "eio:fsync", "eio:close", "eio:rename", "enospc:0",
                                           "enospc:10"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The seed of the random moments: COINLARK_FAULT_SEED when set (a whole
// number), else a fresh one. Nothing when the variable holds anything else.
std::optional<std::uint32_t> fault_seed() {
  const char* text = std::getenv("COINLARK_FAULT_SEED");
  if (text == nullptr) return std::random_device{}();
  const std::string_view s(text);
  std::uint32_t seed = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return seed;
}

TEST(KilledAtRandom, LoopOfSavesNeverLeavesADamagedFile) {
  const auto seed = fault_seed();
  ASSERT_TRUE(seed.has_value()) << "COINLARK_FAULT_SEED must be a whole number below 2^32";
  // What a run finds depends on the moments chosen; the seed repeats them as
  // far as the machine's timing allows.
  std::printf("[ info ] seed %u (COINLARK_FAULT_SEED=%u repeats it)\n", *seed, *seed);
  RecordProperty("seed", std::to_string(*seed));
  SCOPED_TRACE("COINLARK_FAULT_SEED=" + std::to_string(*seed));
  Folder dir;
  ASSERT_EQ(save(dir.file(), "a").code, 0);
  const std::string a = text_of(record_a());
  const std::string b = text_of(record_b());
  std::mt19937 rng(*seed);
  std::uniform_int_distribution<long> delay_us(0, 5000);
  int saw_a = 0, saw_b = 0;
  constexpr int kRounds = 150;
  for (int i = 0; i < kRounds; ++i) {
    int pipe_fds[2];
    ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
    const pid_t pid = spawn({FAULT_PROBE, "loop", dir.file().string()}, {}, -1, pipe_fds[1]);
    close(pipe_fds[1]);
    ASSERT_GT(pid, 0);
    // Once the loop has saved for the first time (its first byte), the kill
    // comes at a random moment of the saves that follow.
    char first = 0;
    const bool started = read(pipe_fds[0], &first, 1) == 1;
    close(pipe_fds[0]);
    ASSERT_TRUE(started);
    const long us = delay_us(rng);
    timespec ts{0, us * 1000};
    nanosleep(&ts, nullptr);
    kill(pid, SIGKILL);
    wait_for(pid);
    const std::string now = read_bytes(dir.file());
    ASSERT_TRUE(now == a || now == b) << "round " << i << ": " << now.size() << " bytes";
    (now == a ? saw_a : saw_b)++;
  }
  const auto left = strays(dir.path());
  std::printf(
      "[ info ] %d kills: file held the short record %d times, the long one %d times; "
      "%zu temporary files left behind\n",
      kRounds, saw_a, saw_b, left.size());
  // Each save clears what the one killed before it left: one at most.
  EXPECT_LE(left.size(), 1u);
  EXPECT_EQ(save(dir.file(), "b").code, 0);
  EXPECT_EQ(read_bytes(dir.file()), b);
  EXPECT_EQ(strays(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace coinlark::faults
