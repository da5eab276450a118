#include "core/runtime/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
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

/// What the end must pass over: nothing, a library that cannot go on, or a thread stuck for good.
enum class Stuck { kNone, kLibrary, kThread };

/// Processes that a signal reached, held by pidfd, so that a later signal reaches them once they have left their
/// shell's tree, as when the shell ends first, and never a process that has taken one's id since.
class Reached {
 public:
  Reached() = default;
  ~Reached() {
    for (std::size_t i = 0; i < count_; ++i) ::close(ends_[i].handle);
  }
  Reached(const Reached&) = delete;
  Reached& operator=(const Reached&) = delete;

  void add(pid_t process) {
    if (count_ == ends_.size()) return;
    for (std::size_t i = 0; i < count_; ++i) {
      if (ends_[i].process == process) return;
    }
    // glibc 2.36 declares pidfd_open without C linkage.
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
    if (handle >= 0) ends_[count_++] = {process, handle};
  }

  void signal_all(int signal) const {
    for (std::size_t i = 0; i < count_; ++i) syscall(SYS_pidfd_send_signal, ends_[i].handle, signal, nullptr, 0);
  }

 private:
  struct End {
    pid_t process;
    int handle;
  };
  std::array<End, 256> ends_{};
  std::size_t count_ = 0;
};

/// The ids in a text of decimal numbers that spaces part, as the kernel lists a task's children; at most `most`.
std::size_t read_ids(const char* path, pid_t* ids, std::size_t most) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char text[1024];  // some 140 ids, more than signal_tree() follows
  std::size_t length = 0;
  for (ssize_t got = 0; length < sizeof text && (got = read(file, text + length, sizeof text - length)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    length += static_cast<std::size_t>(got);
  }
  ::close(file);
  std::size_t count = 0;
  for (const char *at = text, *end = text + length; at < end && count < most;) {
    pid_t id = 0;
    const auto [next, error] = std::from_chars(at, end, id);
    if (error == std::errc() && next < end) ids[count++] = id;  // a number cut by the buffer's end is left out
    at = next + 1;
  }
  return count;
}

/// "/proc/<process>/task", or with a thread, "/proc/<process>/task/<thread>/children".
void task_path(std::span<char, 64> path, pid_t process, pid_t thread = 0) {
  char* at = std::strcpy(path.data(), "/proc/") + 6;
  at = std::strcpy(std::to_chars(at, path.data() + 20, process).ptr, "/task") + 5;
  if (thread != 0) {
    *at++ = '/';
    at = std::strcpy(std::to_chars(at, path.data() + 40, thread).ptr, "/children") + 9;
  }
  *at = '\0';
}

/// The children of every thread of `process`, at most `most`.
std::size_t children_of(pid_t process, pid_t* children, std::size_t most) {
  std::array<char, 64> path{};
  task_path(path, process);
  const int tasks = open(path.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (tasks < 0) return 0;
  std::size_t count = 0;
  alignas(8) char entries[1024];
  for (long got = 0; count < most && (got = syscall(SYS_getdents64, tasks, entries, sizeof entries)) > 0;) {
    for (long at = 0; at < got;) {
      // The kernel's record: inode, offset, its own length, the type, and the name.
      unsigned short length = 0;
      std::memcpy(&length, entries + at + 16, sizeof length);
      const char* const name = entries + at + 19;
      at += length;
      pid_t thread = 0;
      if (std::from_chars(name, name + std::strlen(name), thread).ec != std::errc()) continue;  // "." and ".."
      task_path(path, process, thread);
      count += read_ids(path.data(), children + count, most - count);
    }
  }
  ::close(tasks);
  return count;
}

/// Sends the signals to `process` and, depth first, to what it has started in this process's group; what has left
/// the group, for one or a session of its own, is no longer the program's. A process's children are read before it is
/// signalled, so that those of a shell that the signal ends are reached too. Safe in a signal handler.
void signal_tree(pid_t process, std::span<const int> signals, Reached* reached, int depth) {
  std::array<pid_t, 64> children{};
  const std::size_t count = depth < 16 ? children_of(process, children.data(), children.size()) : 0;
  if (reached) reached->add(process);
  for (const int signal : signals) kill(process, signal);
  for (std::size_t i = 0; i < count; ++i) {
    if (getpgid(children[i]) == getpgrp()) signal_tree(children[i], signals, reached, depth + 1);
  }
}

/// Sends the signals to a command that a target names: a group, all of it, or a shell in this process's group, with
/// what it has started there. Safe in a signal handler.
void signal_command(int target, std::span<const int> signals, Reached* reached = nullptr) {
  if (target < 0) {
    for (const int signal : signals) kill(target, signal);
  } else if (target > 0) {
    signal_tree(target, signals, reached, 0);
  }
}

constexpr int kEndSignals[] = {SIGTERM, SIGCONT};  // one that a terminal has stopped goes on to take it
constexpr int kKill[] = {SIGKILL};

/// The shell that the calling thread is starting, and its slot: a stop signal that this thread takes between
/// posix_spawn() and the slot's filling has the end wait for a slot that only this thread can fill. posix_spawn()
/// writes the id before it lets signals in again. Initial-exec, so that a signal handler reads it without the loader.
struct Starting {
  std::atomic<int>* slot = nullptr;
  pid_t shell = 0;
  bool own_group = false;
};
constinit thread_local Starting starting __attribute__((tls_model("initial-exec")));

/// What kill() takes to end each command that runs now, with what it has started: the negative of its group's id, or
/// its shell's own id. A slot is taken before the shell starts and given back before its id is. Lock-free, since a
/// signal handler ends them.
struct Commands {
  static constexpr int kFree = 0;
  static constexpr int kTaken = std::numeric_limits<int>::min();  // for a shell that is starting

  /// A slot for a command that is about to start; null when as many run already.
  std::atomic<int>* take() {
    for (std::atomic<int>& slot : slots) {
      int free = kFree;
      if (slot.compare_exchange_strong(free, kTaken)) return &slot;
    }
    return nullptr;
  }
  /// Once its shell has started. A command that was starting as the process began to end is ended with the others.
  void fill(std::atomic<int>& slot, int target) {
    slot = target;
    if (ending) signal_command(target, kKill);
  }
  /// Before the shell's id is given back. An end that read the target just before may still signal it: the group
  /// lives on as long as what the shell started, and an id is used again only after the system's whole range.
  void free(std::atomic<int>& slot) { slot = kFree; }

  /// Whether another thread is starting a shell, which the end must wait for: it can be killed only once its id is
  /// known, and the process must not end before, or the shell would start without anyone to end it.
  bool any_starting() const {
    return std::ranges::any_of(
        slots, [](const std::atomic<int>& slot) { return &slot != starting.slot && slot.load() == kTaken; });
  }

  /// With the shell that this thread has just started, if its slot is not filled yet.
  template <typename Work>
  void for_each(Work work) {
    for (std::atomic<int>& slot : slots) {
      if (const int target = slot.load(); target != kFree && target != kTaken) work(target);
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (starting.slot && starting.slot->load() == kTaken && starting.shell != 0) {
      work(starting.own_group ? -starting.shell : starting.shell);
    }
  }

  std::array<std::atomic<int>, kMostCommands> slots{};
  std::atomic<bool> ending = false;
};

// Never destroyed, and ready before anything runs: the process may end while a command starts, from a signal.
constinit Commands commands;

/// Whether the shell has ended, or cannot be waited for. Safe in a signal handler.
bool has_ended(int target) {
  siginfo_t ended{};
  const pid_t shell = target < 0 ? -target : target;
  return waitid(P_PID, static_cast<id_t>(shell), &ended, WEXITED | WNOHANG | WNOWAIT) == -1 || ended.si_pid != 0;
}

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
  end_all_commands();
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

void ask_command_to_end(int target) { signal_command(target, kEndSignals); }

void end_all_commands() {
  commands.ending = true;
  Reached reached;
  commands.for_each([&](int target) { signal_command(target, kEndSignals, &reached); });
  // Polled, since a signal handler cannot wait on a condition.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long deadline = now.tv_sec * 1'000'000'000LL + now.tv_nsec +
                             std::chrono::duration_cast<std::chrono::nanoseconds>(kTimeToEndCommands).count();
  for (;;) {
    bool all_ended = !commands.any_starting();
    commands.for_each([&](int target) { all_ended = all_ended && has_ended(target); });
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (all_ended || now.tv_sec * 1'000'000'000LL + now.tv_nsec >= deadline) break;
    constexpr timespec kPoll = {0, 5'000'000};
    nanosleep(&kPoll, nullptr);
  }
  // What the shells have started may outlive them, in their groups, or left on their own as a shell ended.
  commands.for_each([](int target) { signal_command(target, kKill); });
  reached.signal_all(SIGKILL);
}

void end_process(int status) { end(status, !kProcessEndsAtOnce); }

void end_process_at_once(int status) { end(status, false); }

void end_process_without_exit_work(int status) { end(status, false, Stuck::kLibrary); }

void end_process_past_a_stuck_thread(int status) { end(status, false, Stuck::kThread); }

namespace {

/// Starts /bin/sh on the command line, as run_shell_command() describes; `in_own_group` puts it in a process group of
/// its own. 0, with errno set, when it cannot be started.
pid_t start_shell(const char* command, bool in_own_group, const posix_spawn_file_actions_t* actions, pid_t& child) {
  SpawnAttributes attributes;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes.value, &none);
  // Whatever this process, or a library that it loaded, catches or ignores: SIGPIPE above all, which a pipeline needs.
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes.value, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (in_own_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes.value, 0);
  }
  posix_spawnattr_setflags(&attributes.value, flags);
  const char* arguments[] = {"sh", "-c", "--", command, nullptr};
  if (const int error = posix_spawn(&child, kShell, actions, &attributes.value, const_cast<char**>(arguments), environ);
      error != 0) {
    errno = error;
    return 0;
  }
  return child;
}

/// A command's shell that has started, in the table of commands; nothing, with errno set, when it cannot be started.
struct Started {
  pid_t shell = 0;
  int target = 0;
  std::atomic<int>* slot = nullptr;
};

std::optional<Started> start_command(const char* command, const posix_spawn_file_actions_t* actions) {
  std::atomic<int>* const slot = commands.take();
  if (!slot) {
    errno = EAGAIN;
    return std::nullopt;
  }
  // Read after the slot is taken, as the end sets it before it reads the slots: either this sees the end, or the end
  // sees this command starting and waits for it.
  if (commands.ending) {
    commands.free(*slot);
    errno = ECANCELED;
    return std::nullopt;
  }
  const bool own_group = !in_a_terminals_foreground();
  starting.own_group = own_group;
  starting.slot = slot;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const pid_t shell = start_shell(command, own_group, actions, starting.shell);
  if (shell == 0) {
    const int error = errno;
    commands.free(*slot);
    starting = {};
    errno = error;
    return std::nullopt;
  }
  const int target = own_group ? -shell : shell;
  commands.fill(*slot, target);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  starting = {};
  return Started{shell, target, slot};
}

/// Waits for the end of a shell without reaping it, so that its id, and that of its group, name it until it is taken
/// back; then it leaves the table.
void wait_for_end(pid_t shell, std::atomic<int>& slot) {
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(shell), &ended, WEXITED | WNOWAIT) == -1 && errno == EINTR) {
  }
  commands.free(slot);
}

/// Waits until every one of the processes has ended, or until the deadline; false when one has not. A process whose
/// end cannot be told is taken to have ended.
bool all_end_by(std::span<const pid_t> processes, std::chrono::steady_clock::time_point deadline) {
  std::vector<pollfd> ends;
  for (const pid_t process : processes) {
    // glibc 2.36 declares pidfd_open without C linkage.
    const int ending = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
    if (ending >= 0) ends.push_back({ending, POLLIN, 0});
  }
  std::size_t ended = 0;
  while (ended < ends.size()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const int result = poll(ends.data(), ends.size(), static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    if (result == -1 && errno != EINTR) break;
    ended = static_cast<std::size_t>(std::ranges::count_if(ends, [](const pollfd& end) { return end.revents != 0; }));
  }
  for (const pollfd& end : ends) ::close(end.fd);
  return ended == ends.size();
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
  const std::optional<Started> started = start_command(command, nullptr);
  // What a shell answers for a command that it cannot start.
  if (!started) return W_EXITCODE(127, 0);
  if (child_is) child_is(started->target);
  wait_for_end(started->shell, *started->slot);
  if (child_is) child_is(0);
  return reap(started->shell);
}

ShellPipe ShellPipe::open(const char* command, bool reads_its_output) {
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
  const std::optional<Started> started = start_command(command, &actions);
  const int spawn_error = errno;
  posix_spawn_file_actions_destroy(&actions);
  ::close(its);
  FILE* const stream = started ? fdopen(ours, reads_its_output ? "r" : "w") : nullptr;
  if (!stream) {
    const int error = started ? errno : spawn_error;
    ::close(ours);
    if (started) {
      // A command that nothing can read from or write to.
      signal_command(started->target, kKill);
      wait_for_end(started->shell, *started->slot);
      reap(started->shell);
    }
    errno = error;
    return opened;
  }
  opened.stream_ = stream;
  opened.shell_ = started->shell;
  opened.target_ = started->target;
  opened.slot_ = started->slot;
  return opened;
}

void ShellPipe::end_together(std::span<ShellPipe* const> pipes, std::chrono::milliseconds patience) {
  std::vector<pid_t> shells;
  for (ShellPipe* pipe : pipes) {
    if (pipe->stream_) std::fclose(std::exchange(pipe->stream_, nullptr));
    if (pipe->shell_ != 0) shells.push_back(pipe->shell_);
  }
  if (all_end_by(shells, std::chrono::steady_clock::now() + patience)) return;
  Reached reached;
  for (ShellPipe* pipe : pipes) {
    if (pipe->shell_ != 0) signal_command(pipe->target_, kEndSignals, &reached);
  }
  all_end_by(shells, std::chrono::steady_clock::now() + patience);
  // Also once the shells have ended: what they started may outlive them, in their groups or left on its own.
  for (ShellPipe* pipe : pipes) {
    if (pipe->shell_ != 0) signal_command(pipe->target_, kKill);
  }
  reached.signal_all(SIGKILL);
}

int ShellPipe::close(const std::function<void()>& ended, std::optional<std::chrono::milliseconds> patience) {
  if (shell_ == 0) return -1;
  if (patience) {
    ShellPipe* const self = this;
    end_together({&self, 1}, *patience);
  } else if (stream_) {
    std::fclose(std::exchange(stream_, nullptr));
  }
  wait_for_end(shell_, *slot_);
  if (ended) ended();
  return reap(std::exchange(shell_, 0));
}

}  // namespace tvc::utils
