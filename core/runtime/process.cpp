#include "core/runtime/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/runtime/log.h"

namespace tvc::utils {
namespace {

constexpr const char* kShell = "/bin/sh";

constinit std::atomic<bool> streams_may_stay_held = false;

/// Never destroyed, since the process may end while threads register.
struct EndWork {
  static EndWork& get() {
    static auto* const work = new EndWork;
    return *work;
  }

  std::vector<void (*)()> taken() {
    const std::scoped_lock lock(mutex);
    return std::move(given);
  }

  std::mutex mutex;
  std::vector<void (*)()> given;
};

enum class Stuck { kNone, kThread };

/// What kill() takes to end each watched command that runs now, which a thread stuck in waiting for one would leave
/// running after the process: the negative of its group's id, or its shell's own id.
struct WatchedCommands {
  static WatchedCommands& get() {
    // Never destroyed: the process may end while a command runs.
    static auto* const commands = new WatchedCommands;
    return *commands;
  }
  void add(pid_t target) {
    const std::scoped_lock lock(mutex);
    targets.push_back(target);
  }
  void remove(pid_t target) {
    const std::scoped_lock lock(mutex);
    std::erase(targets, target);
  }
  void kill_all() {
    const std::scoped_lock lock(mutex);
    for (const pid_t target : targets) kill(target, SIGKILL);
  }

  std::mutex mutex;
  std::vector<pid_t> targets;
};

/// Whether this process is the foreground job of a terminal on one of its standard streams. A command in a group of
/// its own would then be a background job of that terminal, stopped as soon as it reads from it or sets it, and out of
/// reach of the keys that interrupt the foreground.
bool in_a_terminals_foreground() {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (isatty(stream) && tcgetpgrp(stream) == getpgrp()) return true;
  }
  // With every standard stream redirected, a command may still read the process's controlling terminal.
  const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return false;
  const bool foreground = tcgetpgrp(terminal) == getpgrp();
  close(terminal);
  return foreground;
}

/// How long the end waits for the streams to be flushed before it takes one of them to be held for good.
constexpr std::chrono::seconds kTimeToFlush{1};

/// Flushes every stream, waiting at most kTimeToFlush: a thread that runs on, as os.exit leaves them, may hold one in a
/// write that never ends, so the flush runs on a thread of its own that is left there. The streams opened last are
/// flushed first, the standard ones last. False when the flush did not end in time.
bool flush_all_streams_in_time() {
  struct Flush {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
  };
  // Never destroyed: the thread may outlive the process's end.
  static auto* const flush = new Flush;
  try {
    std::thread([] {
      std::fflush(nullptr);
      const std::scoped_lock lock(flush->mutex);
      flush->done = true;
      flush->done_changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    flush_standard_streams();
    return true;
  }
  std::unique_lock lock(flush->mutex);
  return flush->done_changed.wait_for(lock, kTimeToFlush, [] { return flush->done; });
}

[[noreturn]] void end(int status, bool usual_exit, Stuck stuck = Stuck::kNone) {
  static constinit std::atomic_flag ending;
  if (ending.test_and_set()) {
    for (;;) pause();
  }
  if (stuck == Stuck::kNone) {
    // Reverse iterators, not a reversed view, which clang 14 cannot compile with libstdc++ 12 (the fuzz build).
    const std::vector<void (*)()> works = EndWork::get().taken();
    for (auto work = works.rbegin(); work != works.rend(); ++work) (*work)();
  }
  if (stuck == Stuck::kThread) WatchedCommands::get().kill_all();
  bool held = streams_may_stay_held || stuck == Stuck::kThread;
  if (held) {
    flush_standard_streams();
  } else {
    held = !flush_all_streams_in_time();
  }
  if (usual_exit && !held) std::exit(status);
  LogMgr::get()->flush_terminal();
  std::_Exit(status);
}

struct SpawnAttributes {
  SpawnAttributes() { posix_spawnattr_init(&value); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&value); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  posix_spawnattr_t value;
};

}  // namespace

void open_missing_standard_streams() {
  // open() takes the lowest free number, so in this order each opens on the one that is missing.
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
      static_cast<void>(open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY));
    }
  }
}

void flush_standard_streams() {
  for (FILE* stream : {stdout, stderr}) {
    if (ftrylockfile(stream) != 0) continue;
    std::fflush(stream);
    funlockfile(stream);
  }
}

void at_process_end(void (*work)()) {
  EndWork& end_work = EndWork::get();
  const std::scoped_lock lock(end_work.mutex);
  end_work.given.push_back(work);
}

void note_streams_may_stay_held() { streams_may_stay_held = true; }

void end_process(int status) { end(status, !kProcessEndsAtOnce); }

void end_process_at_once(int status) { end(status, false); }

void end_process_past_a_stuck_thread(int status) { end(status, false, Stuck::kThread); }

namespace {

/// Starts /bin/sh on the command line, as run_shell_command() describes; `in_own_group` puts it in a process group of
/// its own. 0, with errno set, when it cannot be started.
pid_t start_shell(const char* command, bool in_own_group, const posix_spawn_file_actions_t* actions) {
  SpawnAttributes attributes;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes.value, &none);
  short flags = POSIX_SPAWN_SETSIGMASK;
  if (in_own_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes.value, 0);
  }
  posix_spawnattr_setflags(&attributes.value, flags);
  const char* arguments[] = {"sh", "-c", "--", command, nullptr};
  pid_t child = 0;
  if (const int error = posix_spawn(&child, kShell, actions, &attributes.value, const_cast<char**>(arguments), environ);
      error != 0) {
    errno = error;
    return 0;
  }
  return child;
}

/// Waits for the end of a watched shell without reaping it, so that its id, and that of its group, name it until it
/// is taken back; then it is no longer watched.
void wait_for_watched_end(pid_t child, pid_t target) {
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) == -1 && errno == EINTR) {
  }
  WatchedCommands::get().remove(target);
}

/// Whether the process ends within that time; true when that cannot be told.
bool ends_within(pid_t process, std::chrono::milliseconds time) {
  // glibc 2.36 declares pidfd_open without C linkage.
  const int ending = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
  if (ending < 0) return true;
  pollfd ended = {ending, POLLIN, 0};
  int result = 0;
  while ((result = poll(&ended, 1, static_cast<int>(time.count()))) == -1 && errno == EINTR) {
  }
  ::close(ending);
  return result != 0;
}

/// Its wait status, or -1 with errno set.
int reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) == -1) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

int run_shell_command(const char* command, const std::function<void(int)>& child_is) {
  if (!command) return access(kShell, X_OK) == 0;
  const bool own_group = child_is && !in_a_terminals_foreground();
  const pid_t child = start_shell(command, own_group, nullptr);
  // What a shell answers for a command that it cannot start.
  if (child == 0) return W_EXITCODE(127, 0);
  if (child_is) {
    const pid_t target = own_group ? -child : child;
    WatchedCommands::get().add(target);
    child_is(target);
    wait_for_watched_end(child, target);
    child_is(0);
  }
  return reap(child);
}

ShellPipe ShellPipe::open(const char* command, bool reads_its_output, bool watched) {
  ShellPipe opened;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return opened;
  // The end that the command takes, and ours.
  const int its = reads_its_output ? ends[1] : ends[0];
  const int ours = reads_its_output ? ends[0] : ends[1];
  const int its_stream = reads_its_output ? STDOUT_FILENO : STDIN_FILENO;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Onto its own number too, which clears the close-on-exec flag.
  posix_spawn_file_actions_adddup2(&actions, its, its_stream);
  const bool own_group = watched && !in_a_terminals_foreground();
  opened.shell_ = start_shell(command, own_group, &actions);
  const int spawn_error = errno;
  posix_spawn_file_actions_destroy(&actions);
  ::close(its);
  if (opened.shell_ != 0) opened.stream_ = fdopen(ours, reads_its_output ? "r" : "w");
  if (!opened.stream_) {
    const int error = opened.shell_ != 0 ? errno : spawn_error;
    ::close(ours);
    if (opened.shell_ != 0) {
      // A command that nothing can read from or write to.
      kill(opened.shell_, SIGKILL);
      reap(opened.shell_);
    }
    opened.shell_ = 0;
    errno = error;
    return opened;
  }
  if (watched) {
    opened.target_ = own_group ? -opened.shell_ : opened.shell_;
    WatchedCommands::get().add(opened.target_);
  }
  return opened;
}

int ShellPipe::close(const std::function<void()>& ended, std::optional<std::chrono::milliseconds> patience) {
  if (!stream_) return -1;
  std::fclose(std::exchange(stream_, nullptr));
  if (target_ != 0 && patience && !ends_within(shell_, *patience)) {
    // One that a terminal has stopped must go on to take it.
    kill(target_, SIGTERM);
    kill(target_, SIGCONT);
    if (!ends_within(shell_, *patience)) kill(target_, SIGKILL);
  }
  if (target_ != 0) {
    wait_for_watched_end(shell_, target_);
    if (ended) ended();
  }
  return reap(shell_);
}

}  // namespace tvc::utils
