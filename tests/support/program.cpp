#include "tests/support/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <ios>
#include <sstream>
#include <string>
#include <thread>

#include "core/runtime/text.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  for (const std::string& change : changes) {
    const std::string prefix = change.substr(0, change.find('=')) + '=';
    std::erase_if(variables, [&](const std::string& variable) { return variable.starts_with(prefix); });
    if (change.starts_with(prefix)) variables.push_back(change);
  }
  return variables;
}

std::vector<char*> pointers_to(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::string display_of(const Process& server) {
  EXPECT_TRUE(eventually([&] { return server.output().ends_with('\n'); })) << server.errors();
  return ":" + std::string(tvc::utils::trim(server.output()));
}

}  // namespace

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

bool finishes(const std::function<void()>& work) {
  std::future<void> done = std::async(std::launch::async, work);
  return eventually([&] { return done.wait_for(0s) == std::future_status::ready; });
}

std::vector<std::string> with_closed_streams(const std::vector<std::string>& command) {
  std::vector<std::string> shell = {"bash", "-c", R"(exec "$0" "$@" <&- >&- 2>&-)"};
  shell.insert(shell.end(), command.begin(), command.end());
  return shell;
}

std::string files_holding(const TempDir& folder, const std::string& text) {
  std::string names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
    if (entry.is_regular_file() && !entry.is_symlink() && tvc::utils::contains(read_file(entry.path()), text)) {
      names += (names.empty() ? "" : " ") + entry.path().filename().string();
    }
  }
  return names;
}

MemoryBound memory_bound(unsigned long long bytes) {
#if defined(__SANITIZE_ADDRESS__)
  const unsigned long long megabytes = bytes >> 20;
  return {{},
          {"ASAN_OPTIONS=hard_rss_limit_mb=" + std::to_string(megabytes) +
           ":max_allocation_size_mb=" + std::to_string(megabytes / 4) + ":allocator_may_return_null=1"}};
#elif defined(__SANITIZE_THREAD__)
  (void)bytes;
  return {};
#else
  return {{"prlimit", "--as=" + std::to_string(bytes)}, {}};
#endif
}

Process::Process(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  const std::vector<std::string> variables = changed_environment(environment);
  const std::vector<char*> argv = pointers_to(command), envp = pointers_to(variables);
  const std::string out = streams_.write("out", ""), err = streams_.write("err", "");
  id_ = fork();
  if (id_ != 0) return;
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // A test that crashes leaves nothing running.
  // The program starts as from a shell, whatever this process ignores or blocks.
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
  dup2(open(out.c_str(), O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
  dup2(open(err.c_str(), O_WRONLY | O_CLOEXEC), STDERR_FILENO);
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

Process::~Process() { end(); }

int Process::end() {
  // Asked politely first, an X server removes its socket.
  for (const int signal : {SIGTERM, SIGKILL}) {
    if (is_running()) kill(id_, signal);
    wait();
  }
  return status_;
}

bool Process::is_running() {
  if (int status = 0; id_ > 0 && status_ < 0 && waitpid(id_, &status, WNOHANG) == id_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return id_ > 0 && status_ < 0;
}

int Process::wait() {
  eventually([this] { return !is_running(); });
  return status_;
}

HeldFifo::HeldFifo(const TempDir& folder, const std::string& name) : path_(folder.path(name)) {
  EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << path_;
  held_ = decltype(held_)(open(path_.c_str(), O_RDWR | O_CLOEXEC));
}

void HeldFifo::close_descriptor(int descriptor) { close(descriptor); }

bool waits_on_a_pipe(int process, long call) {
  const fs::path task_folder = "/proc/" + std::to_string(process) + "/task";
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator(task_folder, error)) {
    // The number of the call, then its arguments: the descriptor first.
    std::istringstream running(read_file(task.path() / "syscall"));
    long number = -1;
    std::string descriptor;
    if (!(running >> number >> descriptor) || number != call) continue;
    const fs::path file = fs::read_symlink(
        fs::path("/proc") / std::to_string(process) / "fd" / std::to_string(std::stol(descriptor, nullptr, 16)), error);
    if (!error && (file.string().starts_with("pipe:") || fs::is_fifo(file, error))) return true;
  }
  return false;
}

bool group_has_processes(int group) {
  std::error_code error;
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat;
    try {
      stat = read_file(process.path() / "stat");
    } catch (const std::ios_base::failure&) {
      continue;  // it has ended
    }
    // After the name in brackets, which may hold anything: the state, the parent's id and the group's id.
    const size_t name_end = stat.rfind(')');
    char state = 0;
    int parent = 0;
    int its_group = 0;
    if (name_end != std::string::npos &&
        std::sscanf(stat.c_str() + name_end + 1, " %c %d %d", &state, &parent, &its_group) == 3 && its_group == group &&
        state != 'Z') {
      return true;
    }
  }
  return false;
}

void expect_no_command_left(const std::string& ids, int least) {
  std::istringstream recorded(read_file(ids));
  int count = 0;
  for (int group = 0; recorded >> group; ++count) {
    // SIGKILL takes a moment to end a process.
    const bool ended = eventually([&] { return !group_has_processes(group); });
    EXPECT_TRUE(ended) << "group " << group << " outlived the run";
    // So that it holds no output of the test's, and no later test finds it.
    if (!ended) kill(-group, SIGKILL);
  }
  EXPECT_GE(count, least) << "commands recorded";
}

namespace {

std::string script(const char* run_mode, const std::string& source, const char* name = nullptr) {
  return "<script name='" + std::string(name ? name : run_mode) + "' run_mode='" + run_mode + "'><raw_data>" + source +
         "</raw_data></script>";
}

std::string touch(const std::string& file) { return "io.open('" + file + "', 'w'):close() "; }

/// Destroys the scene's window, which may not be shown yet while its first frame waits for a command: tarvon's has the
/// scene's title, Bench, and pyrotex's its own name until it has shown frames.
void destroy_window(Desktop& desktop) {
  std::string window;
  EXPECT_TRUE(
      eventually([&] { return !(window = desktop.xdotool("search --limit 1 --name 'Bench|^Pyrotex'")).empty(); }));
  desktop.destroy(window);
}

std::string quoted(const std::string& command) { return "[[" + command + "]]"; }

/// A FRAME that waits for a command, with a command of INIT's left open.
std::string frame_in_a_command(const std::string& ids, const std::string& ready) {
  const std::string command = recorded_command(ids);
  return script("INIT", "left = io.popen(" + quoted(command) + ")") +
         script("FRAME", touch(ready) + "os.execute(" + quoted(command) + ")");
}

/// A script thread that runs `source`, with `command` in it.
std::string thread_running(const std::string& source) {
  return script("INIT", "tv_utils.exe_script('th', 1)") + script("ZOMBIE", source, "th");
}

}  // namespace

const std::vector<EndingWithCommands> kEndingsWithCommands = {
    {"SIGQUIT", frame_in_a_command, [](Process& program, Desktop&) { kill(program.id(), SIGQUIT); }, false,
     128 + SIGQUIT, 2},
    // Endings that the program cannot catch, or whose default action it does not catch.
    {"SIGKILL", frame_in_a_command, [](Process& program, Desktop&) { kill(program.id(), SIGKILL); }, false,
     128 + SIGKILL, 2},
    {"SIGUSR1", frame_in_a_command, [](Process& program, Desktop&) { kill(program.id(), SIGUSR1); }, false,
     128 + SIGUSR1, 2},
    {"a second SIGTERM", frame_in_a_command,
     [](Process& program, Desktop&) {
       kill(program.id(), SIGTERM);
       std::this_thread::sleep_for(std::chrono::milliseconds(50));
       kill(program.id(), SIGTERM);
     },
     false, -1, 2},
    {"its window is destroyed", frame_in_a_command, [](Process&, Desktop& desktop) { destroy_window(desktop); }, false,
     1, 2},
    {"the X server ends", frame_in_a_command, [](Process&, Desktop& desktop) { desktop.end_server(); }, false, 1, 2},
    {"os.exit from FRAME",
     [](const std::string& ids, const std::string& ready) {
       const std::string command = recorded_command(ids);
       return script("INIT", "left = io.popen(" + quoted(command) + ") tv_utils.exe_script('th', 1)") +
              script("ZOMBIE", touch(ready) + "os.execute(" + quoted(command) + ")", "th") +
              // Once both have begun, with what they start.
              script("FRAME", "local n = 0 if io.open('" + ids + "') then for _ in io.lines('" + ids +
                                  "') do n = n + 1 end end if n == 4 then os.exit(3) end");
     },
     nullptr, false, 3, 2},
    // The thread's interruption ends its command, which its state leaves open or its read waits for.
    {"the limit, with a script thread in a command",
     [](const std::string& ids, const std::string& ready) {
       const std::string command = recorded_command(ids);
       return thread_running(touch(ready) + "os.execute(" + quoted(command) + ")");
     },
     nullptr, true, 0, 1},
    {"the limit, with a script thread that left a command open",
     [](const std::string& ids, const std::string& ready) {
       const std::string command = recorded_command(ids);
       return thread_running(touch(ready) + "left = io.popen(" + quoted(command) + ")");
     },
     nullptr, true, 0, 1},
    {"the limit, with a script thread reading a command",
     [](const std::string& ids, const std::string& ready) {
       const std::string command = recorded_command(ids);
       return thread_running(touch(ready) + "local p = io.popen(" + quoted(command) +
                             ") while true do p:read('l') tv_utils.thread_sleep(10) end");
     },
     nullptr, true, 0, 1},
    // A thread that reads standard input holds its lock, which neither the hard exit nor io.popen may wait for.
    {"its window is destroyed while a script thread reads",
     [](const std::string& ids, const std::string& ready) {
       const std::string command = recorded_command(ids);
       return thread_running("left = io.popen(" + quoted(command) + ") " + touch(ready) + "io.read()");
     },
     [](Process&, Desktop& desktop) { destroy_window(desktop); }, false, 1, 1, true},
    {"the limit, with io.popen while a script thread reads",
     [](const std::string& ids, const std::string& ready) {
       const std::string command = recorded_command(ids);
       return thread_running(touch(ready) + "io.read()") +
              script("FRAME",
                     "if not left and io.open('" + ready + "') then left = io.popen(" + quoted(command) + ") end");
     },
     nullptr, true, 0, 1, true},
};

Installation::Installation(const std::string& program) : program_(program) {
  const fs::path bin = build_path("bin");
  // A program finds its folder through its own file, so a link to that would not do.
  for (const std::string& file : {program, std::string("keys.conf"), std::string("init0.xml")}) {
    if (file == program || fs::exists(bin / file)) fs::copy_file(bin / file, path(file));
  }
  for (const char* shared : {"dylibs", "data", "examples", "k.dz"}) {
    if (fs::exists(bin / shared)) fs::create_symlink(bin / shared, path(shared));
  }
}

void Installation::add_plugin(const std::string& file, const std::string& name) const {
  const fs::path dylibs = path("dylibs");
  if (fs::is_symlink(dylibs)) {
    fs::remove(dylibs);
    fs::create_directory(dylibs);
    for (const fs::directory_entry& entry : fs::directory_iterator(build_path("bin/dylibs"))) {
      fs::create_symlink(entry.path(), dylibs / entry.path().filename());
    }
  }
  // In the place of the program's own plug-in of that name.
  const fs::path placed = dylibs / (name.empty() ? fs::path(file).filename() : fs::path(name));
  fs::remove(placed);
  fs::create_symlink(build_path(file), placed);
}

Desktop::Desktop()
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", tvc::utils::format("%dx%dx24", kWidth, kHeight), "-nolisten",
               "tcp", "-noreset"}),
      display_(display_of(server_)),
      window_manager_({"openbox", "--sm-disable", "--startup", "echo ready"}, environment()) {
  EXPECT_TRUE(eventually([&] { return tvc::utils::contains(window_manager_.output(), "ready"); }))
      << window_manager_.errors();
}

AuditedDisplay::AuditedDisplay()
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset", "-audit", "2"}),
      display_(display_of(server_)) {}

int AuditedDisplay::connections_of(int process) const {
  // "AUDIT: <date>: <server's id>: client 3 connected from local host ( uid=0 gid=0 pid=4711 )"
  const std::string mark = tvc::utils::format(" pid=%d )", process);
  const std::string audit = server_.errors();
  int count = 0;
  for (size_t at = 0; (at = audit.find(mark, at)) != std::string::npos; at += mark.size()) ++count;
  return count;
}

std::string Desktop::shell(const std::string& command) const {
  Process process({"sh", "-c", command}, environment());
  EXPECT_GE(process.wait(), 0) << command << " does not end";
  std::string output = process.output();
  if (output.ends_with('\n')) output.pop_back();
  return output;
}

std::string Desktop::find_window(const std::string& title) const {
  return xdotool("search --onlyvisible --limit 1 --name '" + title + "'");
}

std::string Desktop::wait_for_window(const std::string& title) const {
  std::string window;
  EXPECT_TRUE(eventually([&] { return !(window = find_window(title)).empty(); })) << "no window is called " << title;
  return window;
}

void Desktop::focus(const std::string& window) const {
  EXPECT_TRUE(eventually([&] { return xdotool("windowactivate " + window + " getwindowfocus") == window; }));
}

void Desktop::close(const std::string& window) const {
  // Through the window manager's own request, with no key that a loaded server could hand to another window; asked
  // again while the window is still there ten seconds on.
  const std::string exists = "xwininfo -id " + window + " >/dev/null 2>&1 && echo yes";
  for (int attempt = 0; attempt < 3 && shell(exists) == "yes"; ++attempt) {
    shell("wmctrl -i -c " + window);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (shell(exists) == "yes" && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
  }
}

void Desktop::end_server() { server_.end(); }

int keeper_of(int program) {
  std::istringstream children(
      read_file("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/children"));
  for (int child = 0; children >> child;) {
    if (read_file("/proc/" + std::to_string(child) + "/comm") == "command-keeper\n") return child;
  }
  return 0;
}

const std::vector<EndingAfterTheResult> kEndingsAfterTheResult = [] {
  std::vector<EndingAfterTheResult> endings = {
      {"a second SIGTERM",
       [](Process& program, Desktop&, const std::string&) {
         kill(program.id(), SIGTERM);
         std::this_thread::sleep_for(std::chrono::milliseconds(100));  // apart from the first
         kill(program.id(), SIGTERM);
       },
       128 + SIGTERM, std::chrono::seconds(3)},
      {"SIGKILL", [](Process& program, Desktop&, const std::string&) { kill(program.id(), SIGKILL); }, 128 + SIGKILL,
       std::chrono::seconds(3)},
  };
  for (const LostWindow& loss : kLostWindows) {
    endings.push_back({loss.name,
                       [&loss](Process&, Desktop& desktop, const std::string& window) { loss.take(desktop, window); },
                       -1, std::chrono::seconds(12)});
  }
  return endings;
}();

}  // namespace test
