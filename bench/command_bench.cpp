// What a command costs for being the process's own (see tvc::utils::run_shell_command): started by the keeper, which
// ends it however the process ends, against the same command started here as the C library starts one. And what the
// keeper and the GLSL judges' forker cost in memory beside the program.

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/ratios.h"
#include "core/render/shader_check/glsl_judges.h"
#include "core/runtime/process.h"

extern char** environ;

namespace {

/// What the shell is given: it ends at once, so that the time is the start's and the end's.
constexpr const char* kCommand = "exit 0";

/// As `system` runs a command, without its changes to the signals.
int spawned(const char* command) {
  const char* arguments[] = {"sh", "-c", command, nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return status;
}

void command_in_turn(benchmark::State& state) {
  bench::in_turn(
      state, [] { benchmark::DoNotOptimize(tvc::utils::run_shell_command(kCommand)); },
      [] { benchmark::DoNotOptimize(spawned(kCommand)); });
}
BENCHMARK(command_in_turn)->UseRealTime()->Unit(benchmark::kMicrosecond);

/// A command whose output is read to its end, and its stream closed, as io.popen's and popen()'s are.
void read_to_end(FILE* stream) {
  char text[64];
  while (stream && std::fread(text, 1, sizeof text, stream) > 0) {
  }
}

void pipe_in_turn(benchmark::State& state) {
  bench::in_turn(
      state,
      [] {
        tvc::utils::ShellPipe pipe = tvc::utils::ShellPipe::open(kCommand, true);
        read_to_end(pipe.stream());
        benchmark::DoNotOptimize(pipe.close());
      },
      [] {
        FILE* const stream = popen(kCommand, "r");
        read_to_end(stream);
        if (stream) benchmark::DoNotOptimize(pclose(stream));
      });
}
BENCHMARK(pipe_in_turn)->UseRealTime()->Unit(benchmark::kMicrosecond);

const bench::InTurnTarget kCommandTarget("A command through the keeper, against posix_spawn and waitpid",
                                         "command_in_turn", 1.05);
const bench::InTurnTarget kPipeTarget("A command's output through the keeper, against popen and pclose", "pipe_in_turn",
                                      1.05);

/// The id of this process's child of that name, or 0.
pid_t child_named(const char* name) {
  DIR* const tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  pid_t found = 0;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
    for (pid_t child = 0; found == 0 && children >> child;) {
      std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
      std::string its;
      if (std::getline(comm, its) && its == name) found = child;
    }
  }
  closedir(tasks);
  return found;
}

/// A field of /proc/PID/smaps_rollup, in kB; -1 when there is none.
double rollup_kb(pid_t process, const char* field) {
  std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.rfind(std::string(field) + ":", 0) != 0) continue;
    std::istringstream value(line.substr(std::strlen(field) + 1));
    double kb = -1;
    value >> kb;
    return kb;
  }
  return -1;
}

/// The memory of the processes that the program forks early to serve it, once they have worked: what the system
/// counts for each (Rss), its share of what it shares with the program (Pss), and what is its alone, which it adds to
/// the run (Private). Printed on standard error; not timed.
void served_processes_memory(benchmark::State& state) {
  for (int i = 0; i < 100; ++i) tvc::utils::run_shell_command(kCommand);
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
  for (const char* name : {"command-keeper", "glsl-judges"}) {
    const pid_t served = child_named(name);
    if (served == 0) {
      std::fprintf(stderr, "%s: not running\n", name);
      continue;
    }
    std::fprintf(stderr, "%s: Rss %.0f kB, Pss %.0f kB, private %.0f kB\n", name, rollup_kb(served, "Rss"),
                 rollup_kb(served, "Pss"), rollup_kb(served, "Private_Clean") + rollup_kb(served, "Private_Dirty"));
  }
}
BENCHMARK(served_processes_memory)->Iterations(1)->Repetitions(1);

/// As the programs do, first in `main`.
const bool kForkedEarly = [] {
  tvc::utils::start_keeping_commands();
  tvc::start_glsl_judges();
  return true;
}();

}  // namespace
