#pragma once

// Running a program from outside, as its user does.
//
//     test::Desktop desktop;
//     test::Installation bin("tarvon");
//     test::Process player({bin.program(), "/fullscreen"}, desktop.environment());
//     const std::string window = desktop.wait_for_window("Tarvon");
//     desktop.xdotool("key Escape");
//     EXPECT_EQ(player.wait(), 0) << player.errors();

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/runtime/handle.h"
#include "tests/support/paths.h"

namespace test {

/// Asks again and again until the answer is true; false when that takes longer than a loaded machine could explain.
bool eventually(const std::function<bool()>& condition);

/// Runs the work on a thread of its own; false when it takes longer than a loaded machine could explain, which work
/// that grows with the square of a large input does. It is waited for in either case.
bool finishes(const std::function<void()>& work);

/// The command, run with its standard input, output and error closed, as a service manager can start it.
std::vector<std::string> with_closed_streams(const std::vector<std::string>& command);

/// The names of the files in the folder, sub-folders left out, that hold the text; empty when none does.
std::string files_holding(const TempDir& folder, const std::string& text);

/// How a test bounds the memory of a program that it starts, so that memory granted where it should be refused fails
/// the test instead of filling the machine: an address-space limit of `bytes` put before the command; under the
/// address sanitizer, which reserves terabytes of address space, a limit on resident memory in the environment; under
/// the thread sanitizer, which cannot run under either, none.
struct MemoryBound {
  std::vector<std::string> launcher;
  std::vector<std::string> environment;
};
MemoryBound memory_bound(unsigned long long bytes);

/// A running program, which is killed if it outlives this object.
class Process {
 public:
  /// `command[0]` is looked for on the PATH. `environment` changes ours: "NAME=value" sets, a bare "NAME" removes.
  explicit Process(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  int id() const { return id_; }
  bool is_running();
  /// Asks it to end, kills it when it does not, and returns its status.
  int end();
  /// The exit status; 128 plus the number of a signal that ended it; -1 when it does not end.
  int wait();

  /// What it has written so far to standard output and to standard error.
  std::string output() const { return read_file(streams_.path("out")); }
  std::string errors() const { return read_file(streams_.path("err")); }

 private:
  TempDir streams_;
  int id_ = -1;
  int status_ = -1;
};

/// A FIFO held open here for reading and writing, so that it never gives its reader an end, and takes nothing from its
/// writer past what it holds: an input that never comes, or a console that takes nothing.
class HeldFifo {
 public:
  /// Made in `folder` under `name`.
  HeldFifo(const TempDir& folder, const std::string& name);
  const std::string& path() const { return path_; }

 private:
  static void close_descriptor(int descriptor);

  std::string path_;
  tvc::Handle<int, tvc::ReleaseWith<close_descriptor>> held_;
};

/// Whether a thread of the process is blocked in this system call (SYS_read, SYS_write) on a pipe or a FIFO.
bool waits_on_a_pipe(int process, long call);

/// A script of a scene that ends its program with `os.exit`, and the status that it asks for: in a window's third
/// frame, in INIT, in the script thread "z" that INIT starts (kExitingThread is its source), and in TERMINATE, which
/// also asks for its state to be closed first.
struct ScriptExit {
  const char* run_mode;
  const char* source;
  int status;
};
inline constexpr ScriptExit kScriptExits[] = {
    {"FRAME", "frames = (frames or 0) + 1 if frames == 3 then os.exit(3) end", 3},
    {"INIT", "os.exit(4)", 4},
    {"INIT", "tv_utils.exe_script('z', 1)", 5},
    {"TERMINATE", "os.exit(6, true)", 6},
};
inline constexpr const char* kExitingThread = "tv_utils.thread_sleep(300) os.exit(5)";

/// A script of a scene that never returns, for a run's time limit to stop, and whether an interruption reaches it.
/// Those that read standard input or write to standard output need one that gives nothing and one that takes nothing,
/// and the scene needs kCalledScript. The sockets are the script's own, on 127.0.0.1.
struct EndlessScript {
  const char* run_mode;
  const char* source;
  bool reachable;
  const char* deaf_command = nullptr;  // that the script waits for, which SIGTERM does not end
};
inline constexpr EndlessScript kEndlessScripts[] = {
    {"FRAME", "while true do end", true},
    {"INIT", "while true do end", true},
    // A command, which is ended with its script, a sleep, and a script called by name that runs in a state of its own.
    {"FRAME", "os.execute('sleep 1000')", true},
    {"FRAME", "tv_utils.thread_sleep(1000000)", true},
    {"FRAME", "tv_utils.exe_script('called', 0)", true},
    // Waits of the socket library, which go on through signals: a sleep, a select of nothing, an accept with no
    // client, a receive from a peer that sends nothing, a connect to a listener whose queue is full, a select of a
    // listener.
    {"FRAME", "require('socket.core').sleep(1000)", true},
    {"FRAME", "require('socket.core').select(nil, nil, 1000)", true},
    {"FRAME", "local s = require('socket.core').tcp() assert(s:bind('127.0.0.1', 0)) assert(s:listen(1)) s:accept()",
     true},
    {"FRAME",
     "local socket = require('socket.core') local s = socket.tcp() assert(s:bind('127.0.0.1', 0)) "
     "assert(s:listen(1)) local c = socket.tcp() assert(c:connect(s:getsockname())) c:receive()",
     true},
    {"FRAME",
     "local socket = require('socket.core') local s = socket.tcp() assert(s:bind('127.0.0.1', 0)) "
     "assert(s:listen(0)) local queued = socket.tcp() assert(queued:connect(s:getsockname())) "
     "socket.tcp4():connect(s:getsockname())",
     true},
    {"FRAME",
     "local socket = require('socket.core') local s = socket.tcp() assert(s:bind('127.0.0.1', 0)) "
     "assert(s:listen(1)) socket.select({s}, nil)",
     true},
    // A command that the script reads from, closes, or writes to, and that does not end.
    {"FRAME", "io.popen('sleep 1000'):read('a')", true},
    {"FRAME", "io.popen('sleep 1000'):close()", true},
    {"FRAME", "local p = io.popen('sleep 1000', 'w') while true do p:write(string.rep('x', 65536)) end", true},
    // A call into C that runs for minutes, and Lua that runs with hooks off.
    {"FRAME", "string.find(string.rep('a', 30000), '.-.-.-b')", false},
    {"FRAME", "xpcall(function() while true do end end, function() while true do end end)", false},
    {"FRAME", "io.read()", false},
    // A command that SIGTERM does not end.
    {"FRAME", "os.execute([[trap '' TERM; sleep 1000]])", false, "trap '' TERM; sleep 1000"},
    {"INIT", "while true do io.write(string.rep('y', 1000), '\\n') end", false},
};

/// Whether a process that has not ended is left in the process group; a zombie has ended.
bool group_has_processes(int group);

/// A shell command for a scene's script that records its process group's id on a line of `ids` and then runs for ever,
/// in a group of its own unless the program runs in a terminal's foreground. What it starts records a second group:
/// `timeout` makes one of its own, and in it a process that takes no SIGTERM, the two ways that a command's
/// descendant leaves the reach of a signal to the command's group.
inline std::string recorded_command(const std::string& ids) {
  return "echo $$ >> '" + ids + "'; timeout 1000 sh -c \"trap '' TERM; cut -d' ' -f5 /proc/\\$\\$/stat >> '" + ids +
         "'; exec sleep 1000\"";
}

/// Fails the test for each group that `ids` records (recorded_command()) and that still has a process, which it then
/// kills, and when there are fewer than `least`.
void expect_no_command_left(const std::string& ids, int least);

/// The id of the keeper of the commands of the program of that id, its child named command-keeper; 0 while it has none.
int keeper_of(int program);

/// The script that kEndlessScripts calls by name.
inline constexpr const char* kCalledScript =
    "<script name='called' run_mode='ZOMBIE' lua_create_new_state='1'><raw_data>while true do end</raw_data></script>";

/// A copy of one program of the build's bin folder with what it needs beside it, so that the logs and settings that
/// it writes there are a test's own.
class Installation : public TempDir {
 public:
  explicit Installation(const std::string& program);
  std::string program() const { return path(program_); }

  /// Puts a plug-in file of the build folder beside the installation's own, where a user installs one: under its own
  /// name, or under `name`.
  void add_plugin(const std::string& file, const std::string& name = {}) const;

 private:
  std::string program_;
};

/// An X server of the test's own with the window manager openbox, so that the keyboard, the pointer and the clipboard
/// are shared with no other test.
class Desktop {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  Desktop();

  /// As in ":7".
  const std::string& display() const { return display_; }
  /// For a Process that is to run here.
  std::vector<std::string> environment() const { return {"DISPLAY=" + display_, "XDG_SESSION_TYPE=x11"}; }

  /// Runs a shell command here, and returns its output without the last line break.
  std::string shell(const std::string& command) const;
  std::string xdotool(const std::string& arguments) const { return shell("xdotool " + arguments); }

  /// The id of a visible window whose title matches the regular expression; empty when there is none.
  std::string find_window(const std::string& title) const;
  /// The same once there is one. Fails the test when none appears.
  std::string wait_for_window(const std::string& title) const;

  /// Raises the window and waits until it has the keyboard.
  void focus(const std::string& window) const;
  /// Has the window manager ask the window to close, as its close button does.
  void close(const std::string& window) const;
  /// Kills the client that made the window, as xkill does: its connection to the server is cut.
  void kill_client(const std::string& window) const { xdotool("windowkill " + window); }
  /// Destroys the window from another connection, which leaves the connection that made it open.
  void destroy(const std::string& window) const { xdotool("windowclose " + window); }
  /// Ends the X server, as its crash or the end of the session does. Nothing can be shown here afterwards.
  void end_server();

 private:
  Process server_;
  std::string display_;
  Process window_manager_;
};

/// An X server of the test's own that records which processes connect to it.
class AuditedDisplay {
 public:
  AuditedDisplay();

  /// As in ":7".
  const std::string& display() const { return display_; }
  /// For a Process that is to run here.
  std::vector<std::string> environment() const { return {"DISPLAY=" + display_, "XDG_SESSION_TYPE=x11"}; }
  /// How many connections the process of that id has opened here so far.
  int connections_of(int process) const;

 private:
  Process server_;
  std::string display_;
};

/// A way for a program to lose its window, and a regular expression of the line that the program then ends with.
struct LostWindow {
  const char* name;
  void (*take)(Desktop& desktop, const std::string& window);
  std::string (*line)(const Desktop& desktop);
};
inline constexpr LostWindow kLostWindows[] = {
    {"the server ends", [](Desktop& desktop, const std::string&) { desktop.end_server(); },
     [](const Desktop& desktop) { return "The connection to the X server " + desktop.display() + " is lost"; }},
    // The server destroys the client's windows, which a connection of the program's for rendering may see first.
    {"its client is killed", [](Desktop& desktop, const std::string& window) { desktop.kill_client(window); },
     [](const Desktop& desktop) {
       return "(The connection to the X server " + desktop.display() + " is lost|A window of this program on the X " +
              "server " + desktop.display() + " has been destroyed by another one)";
     }},
    {"its window is destroyed", [](Desktop& desktop, const std::string& window) { desktop.destroy(window); },
     [](const Desktop& desktop) {
       return "A window of this program on the X server " + desktop.display() + " has been destroyed by another one";
     }},
};

/// A way for a run to end while its scripts' commands run, and what a program must then do: end every one of them.
/// `scripts(ids, ready)` gives a scene's script elements that run recorded_command(ids) and make the file `ready` once
/// they run it; `end` then ends the run, which began with a time limit of three seconds when `limited`. `status`
/// is the exit status that the run ends with, -1 for any; `commands` how many commands are recorded at least, each
/// with its two groups. With `silent_input`, the run's standard input is a pipe that stays open and gives nothing
/// (HeldFifo).
struct EndingWithCommands {
  const char* name;
  std::string (*scripts)(const std::string& ids, const std::string& ready);
  void (*end)(Process& program, Desktop& desktop);
  bool limited;
  int status;
  int commands;
  bool silent_input = false;
};
extern const std::vector<EndingWithCommands> kEndingsWithCommands;

/// A way to end a run that has its result while its end waits for a command that takes no SIGTERM, as one that a
/// script left open: the status that the program then ends with (-1 for any), and how long it may take. A lost window
/// is seen, if at all, once the end no longer waits for the command, which has five seconds and five more after
/// SIGTERM. Whichever it is, the run's rows and what its TERMINATE scripts wrote are kept.
struct EndingAfterTheResult {
  const char* name;
  std::function<void(Process& program, Desktop& desktop, const std::string& window)> take;
  int status;
  std::chrono::seconds most;
};
extern const std::vector<EndingAfterTheResult> kEndingsAfterTheResult;

}  // namespace test
