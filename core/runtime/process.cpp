#include "core/runtime/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
#include <cstdint>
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

void take_process_name(const char* name) {
  prctl(PR_SET_NAME, name);
  // The command line's bounds are fields 48 and 49 of /proc/self/stat, after the name in parentheses.
  const int file = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char text[1024];
  const ssize_t got = read(file, text, sizeof text - 1);
  ::close(file);
  if (got <= 0) return;
  const char* at = nullptr;
  for (ssize_t i = got - 1; i >= 0 && !at; --i) {
    if (text[i] == ')') at = text + i + 1;
  }
  if (!at) return;
  const char* const end = text + got;
  unsigned long bounds[2] = {0, 0};
  // The state is field 3: fields 48 and 49 are the 46th and 47th after it.
  for (int field = 3; field <= 49 && at < end; ++field) {
    while (at < end && *at == ' ') ++at;
    const char* const start = at;
    while (at < end && *at != ' ' && *at != '\n') ++at;
    if (field >= 48) std::from_chars(start, at, bounds[field - 48]);
  }
  if (bounds[0] == 0 || bounds[1] <= bounds[0] || program_invocation_name != reinterpret_cast<char*>(bounds[0])) {
    return;
  }
  char* const line = reinterpret_cast<char*>(bounds[0]);
  const std::size_t size = bounds[1] - bounds[0];
  std::memset(line, 0, size);
  std::memcpy(line, name, std::min(size - 1, std::strlen(name)));
}

ssize_t send_with_descriptors(int channel, const void* data, std::size_t size, std::span<const int> descriptors,
                              int flags) {
  iovec part{const_cast<void*>(data), size};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostPassedDescriptors)] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  const std::size_t count = std::min(descriptors.size(), kMostPassedDescriptors);
  if (count > 0) {
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(sizeof(int) * count);
    cmsghdr* const header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * count);
    std::memcpy(CMSG_DATA(header), descriptors.data(), sizeof(int) * count);
  }
  ssize_t sent;
  while ((sent = sendmsg(channel, &message, flags | MSG_NOSIGNAL)) == -1 && errno == EINTR) {
  }
  return sent;
}

ssize_t receive_with_descriptors(int channel, void* data, std::size_t size, std::span<int> descriptors,
                                 std::size_t& count, bool& cut) {
  iovec part{data, size};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostPassedDescriptors)];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  count = 0;
  cut = false;
  const ssize_t got = recvmsg(channel, &message, MSG_CMSG_CLOEXEC);
  if (got < 0) return got;
  const std::size_t most = std::min(descriptors.size(), kMostPassedDescriptors);
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t carried = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < carried; ++i) {
      int descriptor = -1;
      std::memcpy(&descriptor, CMSG_DATA(header) + i * sizeof(int), sizeof descriptor);
      if (count < most) {
        descriptors[count++] = descriptor;
      } else {
        ::close(descriptor);
      }
    }
  }
  cut = (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
  return got;
}

int keep_only_channel(int given_channel) {
  const int channel = 3;
  if (given_channel != channel) dup3(given_channel, channel, O_CLOEXEC);
  if (syscall(SYS_close_range, channel + 1, ~0U, 0) != 0) {
    const long most = sysconf(_SC_OPEN_MAX);
    for (long descriptor = channel + 1; descriptor < (most > 0 ? most : 1024); ++descriptor) {
      ::close(static_cast<int>(descriptor));
    }
  }
  const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int stream = 0; stream < 3; ++stream) dup2(nothing, stream);
  if (nothing > channel) ::close(nothing);
  if (chdir("/") != 0) {
    // It keeps the folder that it was started in.
  }
  return channel;
}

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

/// Reads the ids in a text of decimal numbers that spaces part, as the kernel lists a task's children, at most `most`
/// of them, however long the text. Safe in a signal handler.
std::size_t read_ids(const char* path, pid_t* ids, std::size_t most) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  std::size_t count = 0;
  char text[512];
  std::size_t kept = 0;  // the start of a number that the last read cut
  for (;;) {
    const ssize_t got = read(file, text + kept, sizeof text - kept);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const char* const end = text + kept + got;
    const char* at = text;
    for (const char* space; count < most && (space = std::find(at, end, ' ')) != end; at = space + 1) {
      if (pid_t id = 0; std::from_chars(at, space, id).ec == std::errc()) ids[count++] = id;
    }
    kept = static_cast<std::size_t>(end - at);
    if (count == most || kept == sizeof text) break;
    std::memmove(text, at, kept);
  }
  ::close(file);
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

/// Whether a process is in the session of the one that asks, where everything that the commands start stays unless
/// it asks for a session of its own, as `setsid` does; that is left to run.
bool in_this_session(pid_t process) { return getsid(process) == getsid(0); }

/// Sends the signals to `process` and, depth first, to what it has started in this session, whatever its process
/// group: what has asked for a session of its own is no longer the program's. A process's children are read before
/// it is signalled, so that those of a shell that the signal ends are reached too. Safe in a signal handler.
void signal_tree(pid_t process, std::span<const int> signals, Reached* reached, int depth) {
  std::array<pid_t, 64> children{};
  const std::size_t count = depth < 16 ? children_of(process, children.data(), children.size()) : 0;
  if (reached) reached->add(process);
  for (const int signal : signals) kill(process, signal);
  for (std::size_t i = 0; i < count; ++i) {
    if (in_this_session(children[i])) signal_tree(children[i], signals, reached, depth + 1);
  }
}

/// Sends the signals to a command that a target names, a group of its own or a shell in this process's group, and to
/// what its shell has started in this session. Safe in a signal handler.
void signal_command(int target, std::span<const int> signals, Reached* reached = nullptr) {
  if (target < 0) {
    for (const int signal : signals) kill(target, signal);
  }
  if (target != 0) signal_tree(target < 0 ? -target : target, signals, reached, 0);
}

constexpr int kEndSignals[] = {SIGTERM, SIGCONT};  // one that a terminal has stopped goes on to take it
constexpr int kKill[] = {SIGKILL};

long long monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

constexpr long long in_ns(std::chrono::milliseconds time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
}

// The keeper of the commands.
//
// The commands are not this process's children but those of a keeper, a process that this one forks once, which
// starts them when asked and ends them however this one ends, a kill included: the keeper holds one end of a channel
// whose other end only this process holds, and the system closes that end however this process ends. The keeper is also
// the parent of all that the commands start, as its subreaper: what a shell leaves behind, in any process group, comes
// back to it, and it ends everything below it that has not asked for a session of its own. It is in a process group of
// its own, so that a signal to this process's group, a terminal's keys or a supervisor's kill, leaves it to end the
// commands, and it blocks every signal that could end it otherwise.
//
// The keeper may be forked from a process with threads: it calls only the system, as a signal handler may, and holds
// its tables in memory that it was given with this process's image.

/// Sent over the channel with six descriptors: the command's link, the text of its command line and environment
/// (CommandText), its working folder and its three standard streams.
struct Request {
  pid_t group;  // the process group to join; 0 for one of its own
};
constexpr int kRequestDescriptors = 6;
static_assert(kRequestDescriptors <= kMostPassedDescriptors);

/// Sent back on the link: the shell's id once it has started, or the error that kept it from starting, and later its
/// wait status. The keeper takes the shell's end back to the system only once the link is closed, so that its id, and
/// that of its group, keep naming the command until then.
struct StartReply {
  pid_t shell;
  int error;
};

/// The text of a request: the count of the environment's entries, then the offsets, from the start, of the command
/// line, of each entry and a 0, then the texts, each ending with a null character.
struct CommandText {
  std::uint64_t entries;
  std::uint64_t offsets[1];
};

/// This process's side. The channel is -1 until the keeper is forked, and in a child that fork() has made until that
/// forks a keeper of its own; once the end has begun, it is shut.
struct KeeperLink {
  std::atomic<int> channel = -1;
  std::atomic<int> end = -1;  // a pidfd, which poll() tells of the keeper's end
  std::atomic<pid_t> process = 0;
  std::atomic<bool> ending = false;
  std::atomic<int> running = 0;
  /// Whether a command was ever sent to a keeper: set before the request goes, read once the channel is shut.
  std::atomic<bool> asked = false;
  std::mutex starting;
};
constinit KeeperLink keeper;

namespace keeping {

/// A command that the keeper started, until its shell has ended and its link is closed.
struct Kept {
  pid_t shell;
  int link;  // -1 once closed
  bool ended;
};

// Static, so that the keeper needs no memory that a fork from a process with threads could not give it.
Kept kept[kMostCommands];
std::size_t kept_count = 0;
pollfd polled[kMostCommands + 2];
pid_t children[4 * kMostCommands];
alignas(64) char clone_stack[64 * 1024];
pid_t self = 0;  // the keeper's id

void send_all(int link, const void* data, std::size_t size) {
  while (send(link, data, size, MSG_NOSIGNAL) == -1 && errno == EINTR) {
  }
}

/// The wait status that waitpid() would give.
int wait_status(const siginfo_t& ended) {
  switch (ended.si_code) {
    case CLD_EXITED:
      return W_EXITCODE(ended.si_status, 0);
    case CLD_DUMPED:
      return ended.si_status | WCOREFLAG;
    default:
      return ended.si_status;
  }
}

/// What the shell starts with, in the memory that the keeper shares with it until it has started.
struct Start {
  const Request* request;
  const int* descriptors;
  char** arguments;
  char** environment;
  int error;
  pid_t keeper;
};

/// Runs on a stack of its own in the keeper's memory, where a sanitizer's bookkeeping of stacks does not reach.
__attribute__((no_sanitize("address", "thread"))) int start_shell(void* given) {
  Start& start = *static_cast<Start*>(given);
  setpgid(0, start.request->group);
  // A keeper killed outright takes the shell with it. What the shell has started goes to the system then, out of
  // the reach of any keeper.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != start.keeper) _exit(127);  // it was killed before that was asked
  for (int stream = 0; stream < 3; ++stream) dup2(start.descriptors[3 + stream], stream);
  if (fchdir(start.descriptors[2]) != 0) {
    // As a shell would start in a folder that it may not enter: where it is.
  }
  // Every signal with its default action, as the keeper has them, and none blocked, as the keeper blocks them all.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(kShell, start.arguments, start.environment);
  start.error = errno;
  _exit(127);
}

/// The command line and environment in the text, as pointers into it; false for a text that is not one.
bool read_text(char* text, std::size_t size, char**& arguments, char**& environment) {
  if (size < sizeof(CommandText) + 2 * sizeof(std::uint64_t) || text[size - 1] != '\0') return false;
  auto* const head = reinterpret_cast<CommandText*>(text);
  const std::uint64_t entries = head->entries;
  // The command line, the entries and the 0; the offsets become pointers where they stand.
  if (entries > (size - sizeof(std::uint64_t)) / sizeof(std::uint64_t) - 2) return false;
  auto** const pointers = reinterpret_cast<char**>(head->offsets);
  for (std::uint64_t i = 0; i <= entries; ++i) {
    if (head->offsets[i] >= size) return false;
    pointers[i] = text + head->offsets[i];
  }
  if (head->offsets[entries + 1] != 0) return false;
  pointers[entries + 1] = nullptr;
  static char shell_name[] = "sh";
  static char command_flag[] = "-c";
  static char no_more_options[] = "--";
  static char* shell_arguments[] = {shell_name, command_flag, no_more_options, nullptr, nullptr};
  shell_arguments[3] = pointers[0];
  arguments = shell_arguments;
  environment = pointers + 1;
  return true;
}

/// Starts the command that a request asks for and tells its link how it went.
void start(const Request& request, const int* descriptors) {
  const int link = descriptors[0];
  StartReply started{0, 0};
  if (kept_count == kMostCommands) started.error = EAGAIN;
  struct stat text_status {};
  void* text = MAP_FAILED;
  if (started.error == 0) {
    if (fstat(descriptors[1], &text_status) == 0 && text_status.st_size > 0) {
      text = mmap(nullptr, static_cast<std::size_t>(text_status.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE,
                  descriptors[1], 0);
    }
    if (text == MAP_FAILED) started.error = ENOMEM;
  }
  Start shell{&request, descriptors, nullptr, nullptr, 0, self};
  if (started.error == 0 && !read_text(static_cast<char*>(text), static_cast<std::size_t>(text_status.st_size),
                                       shell.arguments, shell.environment)) {
    started.error = EINVAL;
  }
  if (started.error == 0) {
    // As posix_spawn() starts a program: in the keeper's memory, which waits until it has started.
    const pid_t child = clone(start_shell, clone_stack + sizeof clone_stack, CLONE_VM | CLONE_VFORK | SIGCHLD, &shell);
    if (child == -1) {
      started.error = errno;
    } else if (shell.error != 0) {
      started.error = shell.error;
      while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
      }
    } else {
      started.shell = child;
      kept[kept_count++] = {child, link, false};
    }
  }
  if (text != MAP_FAILED) munmap(text, static_cast<std::size_t>(text_status.st_size));
  send_all(link, &started, sizeof started);
  for (int i = started.shell != 0 ? 1 : 0; i < kRequestDescriptors; ++i) ::close(descriptors[i]);
}

/// Reads a request from the channel and answers it; false once the channel is closed.
bool take_request(int channel) {
  Request request{};
  int descriptors[kRequestDescriptors];
  std::size_t count = 0;
  bool cut = false;
  const ssize_t got = receive_with_descriptors(channel, &request, sizeof request, descriptors, count, cut);
  if (got == -1) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  if (count == kRequestDescriptors && got == sizeof request && !cut) {
    start(request, descriptors);
  } else {
    for (std::size_t i = 0; i < count; ++i) ::close(descriptors[i]);
  }
  return true;
}

void forget(std::size_t index) { kept[index] = kept[--kept_count]; }

/// The keeper's own children, in `children`: read from its one thread's list, since the keeper has no other.
std::size_t own_children() {
  std::array<char, 64> path{};
  task_path(path, self, self);
  return read_ids(path.data(), children, std::size(children));
}

/// Tells the links of the shells that have ended, and takes back those that no link names any more, and, once a child
/// has ended since the last look (`any_ended`), every other child that has ended: what a shell left behind, which came
/// to the keeper. Looking for those reads the system's list of children, which costs more than starting a command
/// takes the keeper otherwise.
void take_back_the_ended(bool any_ended) {
  for (std::size_t i = 0; i < kept_count;) {
    siginfo_t ended{};
    if (!kept[i].ended && waitid(P_PID, static_cast<id_t>(kept[i].shell), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid != 0) {
      kept[i].ended = true;
      const int status = wait_status(ended);
      if (kept[i].link >= 0) send_all(kept[i].link, &status, sizeof status);
    }
    if (kept[i].ended && kept[i].link < 0) {
      while (waitpid(kept[i].shell, nullptr, 0) == -1 && errno == EINTR) {
      }
      forget(i);
    } else {
      ++i;
    }
  }
  if (!any_ended) return;
  const std::size_t count = own_children();
  for (std::size_t i = 0; i < count; ++i) {
    if (std::none_of(kept, kept + kept_count, [&](const Kept& k) { return k.shell == children[i]; })) {
      waitpid(children[i], nullptr, WNOHANG);
    }
  }
}

/// Sends the signals to every process below the keeper that is in its session.
void signal_everything(std::span<const int> signals) {
  const std::size_t count = own_children();
  for (std::size_t i = 0; i < count; ++i) {
    if (in_this_session(children[i])) signal_tree(children[i], signals, nullptr, 0);
  }
}

/// Whether a process that the keeper must end is left: a child in its session that has not ended.
bool any_left() {
  const std::size_t count = own_children();
  for (std::size_t i = 0; i < count; ++i) {
    siginfo_t ended{};
    if (!in_this_session(children[i])) continue;
    if (waitid(P_PID, static_cast<id_t>(children[i]), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != 0) {
      continue;
    }
    return true;
  }
  return false;
}

/// Waits until every process that the keeper must end has ended, taking them back, or until the deadline. The signals
/// in `again` are sent on each round: the table holds only so many children, and those past it are reached as the first
/// ones are taken back.
void wait_for_the_rest(long long deadline_ns, std::span<const int> again = {}) {
  for (;;) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (!any_left() || monotonic_ns() >= deadline_ns) return;
    if (!again.empty()) signal_everything(again);
    constexpr timespec kPoll = {0, 5'000'000};
    nanosleep(&kPoll, nullptr);
  }
}

/// Ends every command and what it started, as end_all_commands() says, and the keeper.
[[noreturn]] void end_everything() {
  signal_everything(kEndSignals);
  wait_for_the_rest(monotonic_ns() + in_ns(kTimeToEndCommands));
  signal_everything(kKill);
  // What SIGKILL has reached goes at once; this is only for the system to have done it.
  wait_for_the_rest(monotonic_ns() + 200'000'000, kKill);
  _exit(0);
}

/// The keeper's name, in /proc/PID/comm and on its command line, which does not hold the program's: what finds the
/// program's processes by name, to signal them, finds the keeper apart, and the keeper is left to end the commands.
constexpr char kKeeperName[] = "command-keeper";

/// Writes the keeper's name over the command line that it was forked with, as the system shows it.
[[noreturn]] void keep(int given_channel) {
  self = getpid();
  setpgid(0, 0);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  take_process_name(kKeeperName);
  // Only its own descriptors: one of a pipe to a command that it held would keep the command from its end. The
  // channel is closed on exec, so that no command can read the requests or write to the program's end.
  const int channel = keep_only_channel(given_channel);
  // Nothing but the channel's end ends it: every signal is blocked, with its default action, which the shells that it
  // starts then only have to unblock; one that comes in between acts on the shell as it would after its start. The
  // keeper learns of its children's ends from SIGCHLD.
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &usual, nullptr);
  sigset_t child_ended;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  const int ends = signalfd(-1, &child_ended, SFD_CLOEXEC | SFD_NONBLOCK);
  if (ends < 0) end_everything();
  for (;;) {
    polled[0] = {channel, POLLIN, 0};
    polled[1] = {ends, POLLIN, 0};
    for (std::size_t i = 0; i < kept_count; ++i) polled[2 + i] = {kept[i].link, 0, 0};  // -1 is passed over
    const std::size_t count = 2 + kept_count;
    if (poll(polled, count, -1) == -1) {
      if (errno == EINTR) continue;
      end_everything();
    }
    // A child's end is told by SIGCHLD, which is taken before the children are looked at: one that ends after that
    // is told again.
    const bool any_ended = polled[1].revents != 0;
    if (any_ended) {
      // SIGCHLD is not queued: one read takes it, and one that comes after it wakes the poll again.
      signalfd_siginfo taken[4];
      static_cast<void>(read(ends, taken, sizeof taken));
    }
    // A link closed: the shell may go back to the system once it has ended.
    for (std::size_t i = 0; i + 2 < count; ++i) {
      if (polled[2 + i].revents != 0 && kept[i].link >= 0) {
        ::close(kept[i].link);
        kept[i].link = -1;
      }
    }
    take_back_the_ended(any_ended);
    // What was asked before the channel's end is started, to be ended with the rest.
    if (polled[0].revents != 0 && !take_request(channel)) end_everything();
  }
}

}  // namespace keeping

/// Forks the keeper if it is not there; the channel to it, or -1 with errno set.
int channel_to_keeper() {
  if (const int channel = keeper.channel.load(); channel >= 0) return channel;
  const std::scoped_lock lock(keeper.starting);
  if (const int channel = keeper.channel.load(); channel >= 0) return channel;
  if (keeper.ending) {
    errno = ECANCELED;
    return -1;
  }
  static constinit std::once_flag told_of_forks;
  std::call_once(told_of_forks, [] {
    // A child that fork() makes has a keeper of its own, since the keeper ends its commands when this one ends.
    pthread_atfork(nullptr, nullptr, [] {
      if (const int channel = keeper.channel.exchange(-1); channel >= 0) ::close(channel);
      if (const int end = keeper.end.exchange(-1); end >= 0) ::close(end);
      keeper.process = 0;
      keeper.ending = false;
      keeper.running = 0;
      keeper.asked = false;
    });
  });
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) keeping::keep(ends[1]);
  const int error = errno;
  ::close(ends[1]);
  if (child == -1) {
    // Tried again for each command, and told once.
    static constinit std::atomic_flag told;
    if (!told.test_and_set()) {
      tracef_warning(
          "Unable to start the process that keeps the commands (%s): a command fails to start while it "
          "cannot be started",
          std::strerror(error));
    }
    ::close(ends[0]);
    errno = error;
    return -1;
  }
  // glibc 2.36 declares pidfd_open without C linkage.
  keeper.end = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  keeper.process = child;
  keeper.channel = ends[0];
  return ends[0];
}

/// Whether the keeper behind the channel has ended, as it has when something killed it.
bool keeper_has_ended(int channel) {
  const int end = keeper.end.load();
  pollfd ended{end, POLLIN, 0};
  if (end >= 0) return poll(&ended, 1, 0) == 1;
  pollfd hung_up{channel, 0, 0};
  return poll(&hung_up, 1, 0) == 1 && (hung_up.revents & (POLLHUP | POLLERR)) != 0;
}

/// Lets go of a keeper that has ended before the end of this process, so that the next command forks a new one, and
/// says so once. The commands that it started are lost to this process: the system took what they started.
void forget_an_ended_keeper(int channel) {
  const std::scoped_lock lock(keeper.starting);
  if (keeper.ending || keeper.channel.load() != channel) return;
  keeper.channel = -1;
  keeper.process = 0;
  if (const int end = keeper.end.exchange(-1); end >= 0) {
    siginfo_t ended{};
    waitid(P_PIDFD, static_cast<id_t>(end), &ended, WEXITED | WNOHANG);
    ::close(end);
  }
  // Not closed: another thread may still be sending on it, and learns of the end from its error.
  shutdown(channel, SHUT_RDWR);
  static constinit std::atomic_flag told;
  if (!told.test_and_set()) {
    tracef_warning(
        "The process that keeps the commands ended before the program; a new one starts the commands "
        "from here on, and those that it started no longer end with the program");
  }
}

/// Tells the keeper to end every command, and waits for it to have done so, as end_all_commands() says.
void end_through_keeper() {
  const int channel = keeper.channel.load();
  if (channel < 0) return;
  // Not closed, since another thread may be sending on it: shut, it is closed to the keeper all the same.
  shutdown(channel, SHUT_WR);
  // A request that the keeper takes was sent before the shutdown, and so after `asked` was set. A keeper that was
  // never sent one has nothing to end, and ends by itself.
  if (!keeper.asked) return;
  const int end = keeper.end.load();
  if (end < 0) return;
  // A keeper that something has stopped, as SIGSTOP does, goes on to end the commands.
  syscall(SYS_pidfd_send_signal, end, SIGCONT, nullptr, 0);
  const long long deadline = monotonic_ns() + in_ns(kTimeToEndCommands) + 1'000'000'000LL;
  for (long long now = monotonic_ns(); now < deadline; now = monotonic_ns()) {
    pollfd ended{end, POLLIN, 0};
    const int result = poll(&ended, 1, static_cast<int>((deadline - now) / 1'000'000 + 1));
    if (result == 1 || (result == -1 && errno != EINTR)) return;
  }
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

void kill_what_a_command_left(int target) {
  if (target < 0) kill(target, SIGKILL);
}

void end_all_commands() {
  keeper.ending = true;
  end_through_keeper();
}

void start_keeping_commands() { static_cast<void>(channel_to_keeper()); }

void end_process(int status) { end(status, !kProcessEndsAtOnce); }

void end_process_at_once(int status) { end(status, false); }

void end_process_without_exit_work(int status) { end(status, false, Stuck::kLibrary); }

void end_process_past_a_stuck_thread(int status) { end(status, false, Stuck::kThread); }

namespace {

/// A command's shell that has started, and its link to the keeper; nothing, with errno set, when it cannot be started.
struct Started {
  pid_t shell = 0;
  int target = 0;
  int link = -1;
};

/// The command line and this process's environment, laid out as CommandText says, in a file that the keeper maps.
int command_text(const char* command) {
  std::size_t entries = 0;
  std::size_t length = std::strlen(command) + 1;
  for (char** entry = environ; entry && *entry; ++entry, ++entries) length += std::strlen(*entry) + 1;
  const std::size_t head = sizeof(std::uint64_t) * (entries + 3);
  std::vector<char> text;
  try {
    text.resize(head + length);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return -1;
  }
  std::vector<std::uint64_t> offsets(entries + 3);
  offsets[0] = entries;
  std::size_t at = head;
  const auto put = [&](std::size_t index, const char* value) {
    offsets[index] = at;
    const std::size_t size = std::strlen(value) + 1;
    std::memcpy(text.data() + at, value, size);
    at += size;
  };
  put(1, command);
  for (std::size_t i = 0; i < entries; ++i) put(2 + i, environ[i]);
  offsets[entries + 2] = 0;
  std::memcpy(text.data(), offsets.data(), head);
  const int file = memfd_create("command", MFD_CLOEXEC);
  if (file < 0) return -1;
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t done = write(file, text.data() + written, text.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      const int error = done < 0 ? errno : ENOSPC;
      ::close(file);
      errno = error;
      return -1;
    }
    written += static_cast<std::size_t>(done);
  }
  return file;
}

/// Reads exactly `size` bytes from a link; false at its end, with errno ECHILD, as for a child that is no more.
bool read_link(int link, void* data, std::size_t size) {
  for (std::size_t got = 0; got < size;) {
    const ssize_t done = read(link, static_cast<char*>(data) + got, size - got);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      errno = ECHILD;
      return false;
    }
    got += static_cast<std::size_t>(done);
  }
  return true;
}

/// Asks the keeper to start the command, with this process's standard streams but for `stream`, which it takes from
/// `its_end` instead.
std::optional<Started> start_command(const char* command, int stream = -1, int its_end = -1, bool first_try = true) {
  if (keeper.running.fetch_add(1) >= kMostCommands) {
    --keeper.running;
    errno = EAGAIN;
    return std::nullopt;
  }
  const auto fail = [](int error) {
    --keeper.running;
    errno = error;
    return std::nullopt;
  };
  if (keeper.ending) return fail(ECANCELED);
  int channel = channel_to_keeper();
  if (channel >= 0 && keeper_has_ended(channel)) {
    forget_an_ended_keeper(channel);
    channel = channel_to_keeper();
  }
  if (channel < 0) return fail(errno);
  int links[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, links) != 0) return fail(errno);
  const int text = command_text(command);
  const int folder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  const Request request{in_a_terminals_foreground() ? getpgrp() : 0};
  int error = text < 0 ? errno : folder < 0 ? errno : 0;
  if (error == 0) {
    const int descriptors[kRequestDescriptors] = {links[1],
                                                  text,
                                                  folder,
                                                  stream == STDIN_FILENO ? its_end : STDIN_FILENO,
                                                  stream == STDOUT_FILENO ? its_end : STDOUT_FILENO,
                                                  STDERR_FILENO};
    keeper.asked = true;
    const ssize_t sent = send_with_descriptors(channel, &request, sizeof request, descriptors);
    // A channel that is shut has the process ending, or the keeper gone.
    if (sent == -1) error = errno == EPIPE ? (keeper.ending ? ECANCELED : ECHILD) : errno;
  }
  for (const int descriptor : {links[1], text, folder}) {
    if (descriptor >= 0) ::close(descriptor);
  }
  StartReply reply{};
  if (error == 0 && !read_link(links[0], &reply, sizeof reply)) error = keeper.ending ? ECANCELED : ECHILD;
  if (error == ECHILD && !keeper.ending && first_try) {
    // Only the keeper holds the other ends: it has ended, or is ending, without a word.
    ::close(links[0]);
    --keeper.running;
    forget_an_ended_keeper(channel);
    return start_command(command, stream, its_end, false);
  }
  if (error == 0 && reply.shell == 0) error = reply.error;
  if (error != 0) {
    ::close(links[0]);
    return fail(error);
  }
  return Started{reply.shell, request.group == 0 ? -reply.shell : reply.shell, links[0]};
}

/// Whether the keeper is stopped, as by SIGSTOP or a debugger: it then tells of no command's end.
bool keeper_is_stopped() {
  const pid_t process = keeper.process.load();
  if (process <= 0) return false;
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(process));
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  char text[256];
  const ssize_t got = read(file, text, sizeof text - 1);
  ::close(file);
  if (got <= 0) return false;
  text[got] = '\0';
  // The state follows the name, which is in parentheses and may hold any character but the last ')'.
  const char* const name_end = std::strrchr(text, ')');
  return name_end && name_end[1] == ' ' && (name_end[2] == 'T' || name_end[2] == 't');
}

/// How long the keeper has to tell of a shell's end once the shell has ended, unless it is stopped. It does so at once,
/// but on a machine that is very busy.
constexpr long long kTimeToTellAnEndNs = 1'000'000'000;

/// How long the wait for a command's end listens only to the keeper.
constexpr int kTimeOnTheLinkAloneMs = 50;

/// Waits for the end of a command's shell: its wait status, or -1 with errno set. The shell's id, and that of its
/// group, keep naming it until the link is closed. A keeper that does not tell of the end once the shell has ended,
/// stopped or starved, holds nobody: the wait fails with ECHILD, as for a child that is no more.
int wait_for_end(int link, pid_t shell) {
  // Most commands end sooner than that, and are waited for on the link alone: watching the shell as well costs system
  // calls, and a wake-up at the shell's end before the keeper's word. A shell that has ended meanwhile is still watched
  // for, since the keeper holds its id until the link is closed.
  pollfd told{link, POLLIN, 0};
  int result;
  while ((result = poll(&told, 1, kTimeOnTheLinkAloneMs)) == -1 && errno == EINTR) {
  }
  if (result > 0) {
    int status = 0;
    return read_link(link, &status, sizeof status) ? status : -1;
  }
  // glibc 2.36 declares pidfd_open without C linkage.
  const int ending = static_cast<int>(syscall(SYS_pidfd_open, shell, 0));
  if (ending >= 0) {
    pollfd polled[2] = {{link, POLLIN, 0}, {ending, POLLIN, 0}};
    long long told_by = 0;  // once the shell has ended
    for (;;) {
      const long long now = monotonic_ns();
      const int wait_ms = told_by == 0 ? -1 : static_cast<int>(std::min(100LL, (told_by - now) / 1'000'000 + 1));
      const int result = poll(polled, told_by == 0 ? 2 : 1, wait_ms);
      if (result == -1 && errno != EINTR) break;
      if (result > 0 && polled[0].revents != 0) {
        ::close(ending);
        int status = 0;
        return read_link(link, &status, sizeof status) ? status : -1;
      }
      if (told_by == 0 && result > 0 && polled[1].revents != 0) {
        told_by = monotonic_ns() + kTimeToTellAnEndNs;
      } else if (told_by != 0 && result == 0 && (monotonic_ns() >= told_by || keeper_is_stopped())) {
        break;
      }
    }
    ::close(ending);
    static constinit std::atomic_flag told;
    if (!told.test_and_set()) {
      tracef_warning(
          "The process that keeps the commands does not tell of their ends%s: the program waits for it no "
          "more",
          keeper_is_stopped() ? ", stopped" : "");
    }
    errno = ECHILD;
    return -1;
  }
  int status = 0;
  return read_link(link, &status, sizeof status) ? status : -1;
}

/// Gives the command's shell back to the system.
void let_go(int link) {
  ::close(link);
  --keeper.running;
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

}  // namespace

int run_shell_command(const char* command, const std::function<void(int)>& child_is) {
  if (!command) return access(kShell, X_OK) == 0;
  const std::optional<Started> started = start_command(command);
  // What a shell answers for a command that it cannot start.
  if (!started) return W_EXITCODE(127, 0);
  if (child_is) child_is(started->target);
  const int status = wait_for_end(started->link, started->shell);
  if (child_is) child_is(0);
  let_go(started->link);
  return status;
}

ShellPipe ShellPipe::open(const char* command, bool reads_its_output) {
  ShellPipe opened;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return opened;
  // The end that the command takes, and ours.
  const int its = reads_its_output ? ends[1] : ends[0];
  const int ours = reads_its_output ? ends[0] : ends[1];
  const std::optional<Started> started = start_command(command, reads_its_output ? STDOUT_FILENO : STDIN_FILENO, its);
  const int spawn_error = errno;
  ::close(its);
  FILE* const stream = started ? fdopen(ours, reads_its_output ? "r" : "w") : nullptr;
  if (!stream) {
    const int error = started ? errno : spawn_error;
    ::close(ours);
    if (started) {
      // A command that nothing can read from or write to.
      signal_command(started->target, kKill);
      wait_for_end(started->link, started->shell);
      let_go(started->link);
    }
    errno = error;
    return opened;
  }
  opened.stream_ = stream;
  opened.shell_ = started->shell;
  opened.target_ = started->target;
  opened.link_ = started->link;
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
  const int status = wait_for_end(link_, shell_);
  if (ended) ended();
  let_go(std::exchange(link_, -1));
  shell_ = 0;
  return status;
}

}  // namespace tvc::utils
