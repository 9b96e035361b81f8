// The POSIX single-instance guard, exercised with real processes: each
// would-be instance is a shell_instance_probe child whose output line tells
// what its guard decided. Every lock file lives in a private temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/lock_file.h"
#include "app/shell/shell.h"
#include "env_override.h"
#include "process_posix.h"
#include "temp_dir.h"

namespace coinlark::shell {
namespace {

namespace fs = std::filesystem;

const std::string LOCK_NAME = std::string(LOCK_FILE_STEM) + ".lock";

using test::EnvOverride;
using test::TempDir;

// A running shell_instance_probe with its standard input and output on pipes.
class Probe {
 public:
  // `args` are the probe's arguments; without a lock file it uses the default
  // location, with XDG_RUNTIME_DIR set to `runtime_dir` when that is given.
  explicit Probe(std::vector<std::string> args, const std::optional<fs::path>& runtime_dir = {}) {
    int in[2];
    int out[2];
    if (!make_pipe(in) || !make_pipe(out)) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    std::vector<std::string> argv{COINLARK_SHELL_PROBE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    if (runtime_dir) env.push_back("XDG_RUNTIME_DIR=" + runtime_dir->string());
    pid_ = test::spawn(argv, env, in[0], out[1]);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    if (pid_ < 0) ADD_FAILURE() << "cannot start " << COINLARK_SHELL_PROBE;
  }

  ~Probe() {
    close_stdin();
    if (stdout_ >= 0) ::close(stdout_);
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);  // only if a failed test left it running
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // The probe's verdict; blocks until it has written its line.
  std::string read_line() {
    std::string line;
    char c = 0;
    while (true) {
      const ssize_t n = ::read(stdout_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') break;
      line += c;
    }
    return line;
  }

  void kill_hard() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }

  // True while the process has not ended (it is not reaped).
  bool running() {
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) == 0;
  }

  // Waits for the process to end and returns its wait status. Closes its
  // standard input first, so that a probe which unexpectedly got the token
  // ends instead of holding the test up.
  int wait() {
    close_stdin();
    return reap();
  }

  // Waits for a probe that ends by itself, leaving its standard input open.
  int reap() {
    if (pid_ <= 0 || reaped_) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status;
  }

 private:
  // Ends the probe's standard input: a probe holding the token then ends
  // normally, and so does a program it left behind.
  void close_stdin() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
  }

  // Both ends close on exec, so no probe inherits another probe's pipes
  // (which would keep that probe's standard input from ever ending).
  static bool make_pipe(int fds[2]) {
    if (::pipe(fds) != 0) return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  bool reaped_ = false;
};

bool exited_normally(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

enum class Ending { Normal, Killed };

TEST(SingleInstanceProcesses, SecondIsRefusedWhileFirstRunsAndAllowedAfterItEnds) {
  for (const Ending ending : {Ending::Normal, Ending::Killed}) {
    SCOPED_TRACE(ending == Ending::Normal ? "first ends normally" : "first is killed");
    TempDir dir;
    const fs::path lock = dir / LOCK_NAME;

    Probe first({lock});
    ASSERT_EQ(first.read_line(), "proceed");

    Probe second({lock});
    EXPECT_EQ(second.read_line(), "already-running");
    EXPECT_TRUE(exited_normally(second.wait()));
    EXPECT_TRUE(first.running()) << "the refused start must leave the first alone";

    if (ending == Ending::Normal) {
      EXPECT_TRUE(exited_normally(first.wait()));
    } else {
      first.kill_hard();
      const int status = first.wait();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // The file outlives its holder; only the lock decides.
    EXPECT_TRUE(fs::exists(lock));

    Probe next({lock});
    EXPECT_EQ(next.read_line(), "proceed");
  }
}

TEST(SingleInstanceProcesses, ProgramStartedByTheInstanceDoesNotKeepTheToken) {
  // A web browser opened from the widget may outlive it; it must not keep
  // the widget from being started again.
  TempDir dir;
  const fs::path lock = dir / LOCK_NAME;
  Probe first({lock, "--leave-child"});
  ASSERT_EQ(first.read_line(), "proceed");
  ASSERT_EQ(first.read_line(), "child-running");
  EXPECT_TRUE(exited_normally(first.reap()));

  // The child lives until first's standard input ends, after this probe.
  Probe next({lock});
  EXPECT_EQ(next.read_line(), "proceed");
}

TEST(SingleInstanceProcesses, DefaultLockLivesInRuntimeFolder) {
  TempDir runtime;
  Probe first({}, runtime.path());
  ASSERT_EQ(first.read_line(), "proceed");

  const fs::path lock = runtime / LOCK_NAME;
  struct stat st {};
  ASSERT_EQ(::lstat(lock.c_str(), &st), 0) << lock;
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777u, 0600u);

  Probe second({}, runtime.path());
  EXPECT_EQ(second.read_line(), "already-running");

  // A different runtime folder is a different user session's: not blocked.
  TempDir other_runtime;
  Probe other({}, other_runtime.path());
  EXPECT_EQ(other.read_line(), "proceed");
}

TEST(DefaultLockFile, RuntimeFolderOrPerUserNameInTemporaryFolder) {
  TempDir runtime;
  TempDir temp;
  const fs::path not_a_folder = runtime / "plain-file";
  std::ofstream(not_a_folder).put('x');
  const fs::path in_temp =
      temp / (std::string(LOCK_FILE_STEM) + "." + std::to_string(::geteuid()) + ".lock");

  struct Case {
    const char* what;
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"runtime folder", runtime.path().string(), runtime / LOCK_NAME},
      {"unset", std::nullopt, in_temp},
      {"empty", std::string(), in_temp},
      {"relative", std::string("."), in_temp},  // exists, but relative
      {"missing folder", (runtime / "missing").string(), in_temp},
      {"not a folder", not_a_folder.string(), in_temp},
  };
  EnvOverride tmpdir("TMPDIR", temp.path().string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnvOverride xdg("XDG_RUNTIME_DIR", c.xdg);
    EXPECT_EQ(default_lock_file(), c.expected);
  }
}

TEST(LockFile, UnusableFileLetsTheWidgetStartWithoutTouchingAnythingElse) {
  TempDir dir;
  const fs::path missing_folder = dir / "missing" / LOCK_NAME;
  EXPECT_EQ(acquire_single_instance_at(missing_folder), Guard::Proceed);

  const fs::path folder = dir / "a-folder";
  fs::create_directory(folder);
  EXPECT_EQ(acquire_single_instance_at(folder), Guard::Proceed);

  // A link planted under the lock's name is not followed: its target is
  // neither created nor locked.
  const fs::path link = dir / LOCK_NAME;
  const fs::path target = dir / "target";
  fs::create_symlink(target, link);
  EXPECT_EQ(acquire_single_instance_at(link), Guard::Proceed);
  EXPECT_FALSE(fs::exists(target));
}

TEST(LockFile, LockedFileOfAnotherUserDoesNotBlock) {
  // Another user could create our name in the shared temporary folder and
  // hold a lock on it; that must not keep the widget from starting.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempDir dir;
  const fs::path lock = dir / LOCK_NAME;
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

  EXPECT_EQ(acquire_single_instance_at(lock), Guard::Proceed);
  ::close(fd);
}

}  // namespace
}  // namespace coinlark::shell
