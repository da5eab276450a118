#pragma once

#include <sys/types.h>

// What a program needs of its own process: standard streams that are there from its start to its end, and commands
// run through the shell. Safe on any thread.

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace tvc::utils {

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, as a service manager or a shell's `>&-` can
/// leave them, so that the files that the program opens next do not take their numbers and receive its console
/// output. Call first in `main`, before anything opens a file.
void open_missing_standard_streams();

/// Flushes standard output and standard error, for a process that ends without `exit`. A stream that another thread
/// holds is passed over rather than waited for: a thread that is blocked in a read or a write holds it for ever.
void flush_standard_streams();

/// Has the end of the process do this first: for code that is not the program's own and has exit work of its own, as
/// a library that a demo loaded, whose unloading does it. Work given later is done earlier. `work` runs on the thread
/// that ends the process, while others may still run.
void at_process_end(void (*work)());

/// Tells the end of the process that a thread may hold a stream for ever, blocked in a read or a write that never
/// ends: from then on the end flushes only standard output and standard error, and only while no thread holds them.
void note_streams_may_stay_held();

/// Whether end_process() gives everything back at once. The sanitizers' builds take the usual exit instead, so that
/// the leak checker sees that all was freed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kProcessEndsAtOnce = false;
#else
inline constexpr bool kProcessEndsAtOnce = true;
#endif

/// Every command that the process runs through the shell, run_shell_command()'s and ShellPipe's, from any thread, is
/// the process's from its start to its end, with all that it starts, in any process group, unless that asks for a
/// session of its own (`setsid`): what a shell starts in the background and leaves running as it ends too. However
/// the process ends, by a signal that it cannot catch or by one whose default action it takes, they are ended with it:
/// sent SIGTERM, and SIGKILL once they have all ended or kTimeToEndCommands has passed. Their parent is a keeper, a
/// second process that this one forks once (see start_keeping_commands()), in a process group of its own, which ends
/// them when this process has ended or asks it to. Unless this process is the foreground job of a terminal (its
/// controlling one, or one of its standard streams), a command runs in a process group of its own, whose id is its
/// shell's, so that it ends with what it has started, and a signal to this process's group does not reach it. In a
/// terminal's foreground it stays in this process's group, where it may read from the terminal and gets the
/// terminal's keys as this process does, and a signal that ends it goes to its shell and to what the shell has
/// started, found through the shell's children. At most kMostCommands run at once; another fails to start, with
/// EAGAIN. A child that fork() makes has commands and a keeper of its own.
inline constexpr int kMostCommands = 1024;

/// How long the commands that run as the process ends have, together, between SIGTERM and SIGKILL.
inline constexpr std::chrono::milliseconds kTimeToEndCommands{1000};

/// Ends every command that runs now, as told above, and waits until they have ended, for kTimeToEndCommands and a
/// second at most. From then on no command starts (one fails with ECANCELED): for the end of the process only. Safe
/// in a signal handler.
void end_all_commands();

/// For a process that this program forked to serve it: takes `name` as its own, as `ps` shows it (its name, and its
/// command line as far as the line's room goes; a name is cut to 15 bytes).
void take_process_name(const char* name);

/// For a process that this program forked to serve it: keeps only the descriptor `channel`, which it moves to 3 (its
/// new number is returned), with its standard streams on /dev/null, so that no stream of the program's that it held
/// keeps whoever reads it from its end; and leaves the program's folder for /.
int keep_only_channel(int channel);

/// The most descriptors that send_with_descriptors() and receive_with_descriptors() pass with one message.
inline constexpr std::size_t kMostPassedDescriptors = 8;

/// Sends the `size` bytes of `data` on the Unix socket `channel` with `descriptors` (at most kMostPassedDescriptors),
/// as sendmsg() does with `flags` and MSG_NOSIGNAL, again where a signal interrupts it; what sendmsg() returns.
ssize_t send_with_descriptors(int channel, const void* data, std::size_t size, std::span<const int> descriptors,
                              int flags = 0);

/// Receives one message of at most `size` bytes into `data` from the Unix socket `channel`, as recvmsg() does, with
/// the descriptors that it carries, closed on exec: the first `descriptors.size()` (at most kMostPassedDescriptors) are
/// kept there in order, `count` telling how many, and the others closed. `cut` tells whether the message or its
/// descriptors did not fit. Returns what recvmsg() returns. Takes no memory, for a process that a fork made.
ssize_t receive_with_descriptors(int channel, void* data, std::size_t size, std::span<int> descriptors,
                                 std::size_t& count, bool& cut);

/// Forks the keeper of the commands now, if it is not there yet: early in `main`, before the process has grown and
/// started threads, since the keeper is a copy of it. Else the first command forks it.
void start_keeping_commands();

/// Sends SIGTERM to a command that the target of run_shell_command() or ShellPipe names, with what it has started in
/// any process group while its shell runs, and SIGCONT, so that one that a terminal has stopped goes on to take it.
/// Safe in a signal handler.
void ask_command_to_end(int target);

/// Sends SIGKILL to what is left in the process group of its own of a command whose shell has ended after it was asked
/// to end (ask_command_to_end()): what took no SIGTERM, or what the shell left there. For a target told by
/// run_shell_command() or ShellPipe before they have given the shell back; a command in this process's group has no
/// group to reach, and what it leaves is ended as the process ends. Safe in a signal handler.
void kill_what_a_command_left(int target);

/// Ends the process with `status` once its commands are ended (end_all_commands()) and all that a user could see is
/// written: the work given to at_process_end(), the streams, and the terminal's copy of the log, as far as the
/// terminal takes it. What is left would only be freed piece by piece, and the system's libraries, the OpenGL
/// driver's above all, would run their destructors: the process gives it all back at once (see kProcessEndsAtOnce; a
/// stream that may stay held ends the sanitizers' builds at once too, since the usual exit would wait for it). For the
/// end of `main`, once the program has stopped what it started.
[[noreturn]] void end_process(int status);

/// The same from any thread while the others run, as a script's `os.exit` asks: nothing is torn down under them, in
/// any build, and a stream that one of them holds in a write that never ends is waited for no more than a second. The
/// first call of either ends the process; a call that comes meanwhile waits for that.
[[noreturn]] void end_process_at_once(int status);

/// The same, but the work given to at_process_end() is not done: where a library that the program uses cannot go on,
/// as Xlib once the X server is lost, and other threads may be inside it.
[[noreturn]] void end_process_without_exit_work(int status);

/// The same when a thread is stuck for good where nothing reaches it: what that thread may be inside is left as it is
/// (the work given to at_process_end() is not done, since the thread may be running in such a library), and only the
/// standard streams that no thread holds are flushed.
[[noreturn]] void end_process_past_a_stuck_thread(int status);

/// Runs a command line as `system` does: through /bin/sh, waiting for its end. Returns its wait status, which is that
/// of an exit with 127 when the shell cannot be started; -1, with errno set, when the wait fails; for a null command,
/// whether there is a shell.
///
/// Unlike `system`, the caller's SIGINT and SIGQUIT keep their actions meanwhile, so that a stop asked for during the
/// command is not lost. The command starts with no signal blocked, and with the default action of every signal,
/// whether this process catches it or ignores it.
///
/// `child` is told what kill() takes to end the command with what it has started once the shell has started, and 0
/// once the shell has ended but before its id is given back to the system. So long as it has been told a target and
/// not 0, a signal sent to that target reaches the command and no other process.
int run_shell_command(const char* command, const std::function<void(int)>& child = {});

/// A command line run as popen() runs one: through /bin/sh, without waiting for it, with its standard output or its
/// standard input on the other end of a stream. Signals and its process group are as for run_shell_command().
/// Move-only; close() it, which nothing else does.
class ShellPipe {
 public:
  /// The stream reads what the command writes, or writes what it reads. Null, with errno set, when it cannot start.
  static ShellPipe open(const char* command, bool reads_its_output);

  ShellPipe() = default;
  ShellPipe(ShellPipe&& other) noexcept { *this = std::move(other); }
  ShellPipe& operator=(ShellPipe&& other) noexcept {
    std::swap(stream_, other.stream_);
    std::swap(shell_, other.shell_);
    std::swap(target_, other.target_);
    std::swap(link_, other.link_);
    return *this;
  }

  /// Null once closed, or once end_together() has closed it.
  FILE* stream() const { return stream_; }
  /// What kill() takes to end the command with what it has started, until it is closed; else 0.
  int target() const { return shell_ != 0 ? target_ : 0; }

  /// Closes the stream and waits for the command's end, as pclose() does: its wait status, or -1 with errno set.
  /// `ended` is told once the command has ended, while its target still names it. With `patience`, a command that has
  /// not ended that long after its stream was closed is sent SIGTERM, with what it started, and SIGKILL when it has
  /// not ended as long again after that.
  int close(const std::function<void()>& ended = {}, std::optional<std::chrono::milliseconds> patience = {});

  /// Closes the streams and gives the commands `patience` as close() gives one, but together: they are sent SIGTERM
  /// at once, and SIGKILL at once, so that many commands take no longer than one. Each is then close()d at once.
  static void end_together(std::span<ShellPipe* const> pipes, std::chrono::milliseconds patience);

 private:
  FILE* stream_ = nullptr;
  int shell_ = 0;
  int target_ = 0;
  int link_ = -1;  // to the keeper, which tells of the shell's end
};

}  // namespace tvc::utils
