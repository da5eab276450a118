#include "core/render/shader_check/glsl_judges.h"

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <new>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/render/shader_check/glsl_verdicts.h"
#include "core/render/shader_check/shader_rules.h"
#include "core/render/shader_check/spirv_check.h"
#include "core/runtime/stop_signals.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

namespace fs = std::filesystem;
using utils::format;

// The judges are forked before any thread of the test's, as a program's main() forks them.
const bool judges_started = (start_glsl_judges(), true);

/// The processes whose parent is `parent` and whose name is `name`.
std::vector<pid_t> children_named(pid_t parent, std::string_view name) {
  std::vector<pid_t> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || line.substr(open + 1, close - open - 1) != name)
      continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != "Z") found.push_back(std::stoi(pid));
  }
  return found;
}

pid_t forker_of(pid_t program) {
  const std::vector<pid_t> forkers = children_named(program, "glsl-judges");
  return forkers.size() == 1 ? forkers.front() : -1;
}

bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::string pixel(const std::string& declarations, const std::string& value, const char* head = "#version 330") {
  return format("%s\nout vec4 colour;\n%s\nvoid main() { colour = vec4(%s); }\n", head, declarations.c_str(),
                value.c_str());
}

// Each text is read by a judge as it is read here: its refusal, the names that a refusal quotes from the device's
// limits, the questions asked of the driver and the text that the driver compiles.
TEST(GlslJudges, ReadTextsAsTheyAreReadHere) {
  ASSERT_TRUE(judges_started && glsl_judges_run());
  ASSERT_EQ(glsl_judges_begin({"#version 330", "#version 450 core"}), std::vector<std::string>{});
  spirv::Limits device;
  device.uniform_block_bytes = {65536, "GL_MAX_UNIFORM_BLOCK_SIZE"};
  device.stages[GPU_SHADER_PIXEL].resources = {
      {{14, "GL_MAX_FRAGMENT_UNIFORM_BLOCKS"}, spirv::kind_bit(spirv::ResourceKind::kUniformBuffer), "uniform blocks"}};
  const std::string tests_an_extension =
      "#version 330\n#extension GL_ARB_gpu_shader5 : enable\nout vec4 colour;\n"
      "#ifdef GL_ARB_gpu_shader5\n#define VALUE 1.0\n#else\n#define VALUE 0.5\n#endif\n"
      "void main() { colour = vec4(VALUE); }\n";
  for (const auto& [what, stage, text] : std::initializer_list<std::tuple<const char*, GPU_SHADER_TYPE, std::string>>{
           {"an ordinary text", GPU_SHADER_PIXEL, pixel("uniform vec4 u;", "u")},
           {"one with macros and a branch left out", GPU_SHADER_PIXEL,
            pixel("#define K 2.0\n#if 0\nfloat f(float x) { return f(x); }\n#endif", "K")},
           {"one that recurses", GPU_SHADER_PIXEL, pixel("float f(float x) { return f(x) + 1.0; }", "f(1.0)")},
           {"a block past the device's limit", GPU_SHADER_PIXEL,
            pixel("layout(std140) uniform U { vec4 u[100000000]; };", "u[0]")},
           {"more blocks than the stage has", GPU_SHADER_PIXEL,
            pixel("layout(std140) uniform U { vec4 u; } b[15];", "b[0].u", "#version 450 core")},
           {"one that tests an extension's macro", GPU_SHADER_PIXEL, tests_an_extension},
           {"one of a version that has no judge yet", GPU_SHADER_VERTEX,
            "#version 150\nin vec4 corner;\nvoid main() { gl_Position = corner; }\n"},
           {"one without a version line", GPU_SHADER_PIXEL, "void main() { gl_FragColor = vec4(1.0); }\n"},
       }) {
    for (const bool defined : {false, true}) {
      std::vector<std::string> asked_here, asked_apart;
      const auto driver = [&](std::vector<std::string>& asked) {
        return [&asked, defined](std::string_view head, std::string_view name) {
          asked.push_back(std::string(head) + ' ' + std::string(name));
          return defined;
        };
      };
      const GlslReading here = read_glsl(text, stage, &device, {}, driver(asked_here));
      const std::optional<GlslReading> apart = glsl_judged_apart(text, stage, &device, {}, driver(asked_apart));
      ASSERT_TRUE(apart) << what;
      EXPECT_EQ(apart->refusal, here.refusal) << what;
      EXPECT_EQ(apart->text, here.text) << what;
      EXPECT_EQ(asked_apart, asked_here) << what;
    }
  }
  // Without the driver, and with the text's own limits.
  const std::string calls = pixel("float f(float x) { return x; }", "f(f(f(1.0)))");
  const GlslLimits few_calls{.max_function_calls = 2};
  const std::optional<GlslReading> apart = glsl_judged_apart(calls, GPU_SHADER_PIXEL, nullptr, few_calls, {});
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->refusal, read_glsl(calls, GPU_SHADER_PIXEL, nullptr, few_calls).refusal);
  EXPECT_TRUE(apart->refusal);
}

/// A text of about a megabyte whose one structure, which nothing uses, has `members` members: within every bound, and
/// read for a minute by a front end that checks the members' names against each other.
std::string large_structure(int members) {
  std::string text = "#version 330\nstruct Large {\n";
  for (int i = 0; i < members; ++i) text += format("  float member%d;\n", i);
  return text + "};\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
}

// A judge that ends as it reads a text, or does not answer in time, refuses the text, which is not read again in the
// program, and is given up: a new one takes the next text. Those that end count: after three, the version's texts
// are refused too. A judge that was late ended of no fault of its version, and does not count.
TEST(GlslJudges, ATextWhoseJudgeEndsOrIsLateIsRefused) {
  ASSERT_TRUE(glsl_judges_run());
  const std::string text = pixel("", "0.25", "#version 140");
  ASSERT_TRUE(glsl_judged_apart(text, GPU_SHADER_PIXEL, nullptr, {}, {}));
  const pid_t judges_forker = forker_of(getpid());
  ASSERT_GT(judges_forker, 0);
  const std::string asks = pixel("#ifdef GL_ARB_gpu_shader5\n#define VALUE 0.5\n#else\n#define VALUE 1.0\n#endif",
                                 "VALUE", "#version 140\n#extension GL_ARB_gpu_shader5 : enable");
  const auto judges_of_140 = [&] { return children_named(judges_forker, "glsl 140"); };
  // Each asking kills, stops or fails the one judge of the version, which asks it the driver's question.
  int reached = 0;
  const auto signal_judge = [&](int signal) -> DriverMacros {
    return [&, signal](std::string_view, std::string_view) {
      for (const pid_t judge : judges_of_140()) reached += kill(judge, signal) == 0;
      return false;
    };
  };
  const auto refusal = [&](const std::string& judged, const DriverMacros& driver) -> std::string {
    const std::optional<GlslReading> reading = glsl_judged_apart(judged, GPU_SHADER_PIXEL, nullptr, {}, driver);
    return reading ? reading->refusal.value_or("taken") : "left to the program";
  };
  // Stopped: it does not answer in time.
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(refusal(asks, signal_judge(SIGSTOP)),
            "the text is refused: the front end did not finish reading it in 10 s");
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(30));
  for (const pid_t judge : judges_of_140()) kill(judge, SIGKILL);
  // Out of memory while it takes the judge's answer, as the program's own reading would be.
  const auto no_memory = [&](std::string_view, std::string_view) -> bool {
    ++reached;
    throw std::bad_alloc();
  };
  EXPECT_EQ(refusal(asks, no_memory), std::string("the text is refused: ") + kNoMemoryForModule);
  EXPECT_EQ(glsl_verdict(asks, GPU_SHADER_PIXEL, nullptr, {}, no_memory).refusal,
            read_glsl(asks, GPU_SHADER_PIXEL, nullptr, {}, no_memory).refusal);
  EXPECT_EQ(reached, 4) << "the judges and the program's own reading asked";
  // Killed while it reads a text, three times.
  for (int killed = 1; killed <= 3; ++killed) {
    EXPECT_EQ(refusal(asks, signal_judge(SIGKILL)), "the text is refused: the front end ended while it read it");
    EXPECT_EQ(reached, 4 + killed);
  }
  EXPECT_EQ(refusal(text, {}), "the text is refused: the front end ended each time that it read texts of its version");
  EXPECT_EQ(glsl_judges_begin({"#version 140"}), std::vector<std::string>{"#version 140"});
  EXPECT_TRUE(glsl_judged_apart(pixel("", "0.25"), GPU_SHADER_PIXEL, nullptr, {}, {})) << "another version's";
}

// A text that the front end reads past its time is refused at that time, never read again in the program.
TEST(GlslJudges, AReadingPastItsTimeIsRefusedThere) {
  const std::string text = large_structure(65'000);
  ASSERT_GT(text.size(), 1'000'000u);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(glsl_verdict(text, GPU_SHADER_PIXEL, nullptr, {}, {}).refusal,
            "the text is refused: the front end did not finish reading it in 10 s");
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(14));
}

// A program asked to stop gives up the reading under way at once, and begins no other: a first SIGTERM ends it within
// a second, whatever the judges read.
TEST(GlslJudges, AStopEndsTheReadingAtOnce) {
  int streams[2];
  ASSERT_EQ(pipe(streams), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    dup2(streams[1], STDOUT_FILENO);
    ::close(streams[0]);
    ::close(streams[1]);
    setenv("TARVON_TEST_READ_UNTIL_STOPPED", "1", 1);
    execl("/proc/self/exe", "/proc/self/exe", "--gtest_list_tests", nullptr);
    _exit(127);
  }
  ::close(streams[1]);
  std::string said;
  char byte;
  while (said.find("reading\n") == std::string::npos && read(streams[0], &byte, 1) == 1) said += byte;
  ASSERT_NE(said.find("reading\n"), std::string::npos) << said;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the judge reads the text meanwhile
  const auto stopped = std::chrono::steady_clock::now();
  kill(program, SIGTERM);
  while (read(streams[0], &byte, 1) == 1) said += byte;
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(said, "reading\n" + std::string(kReadingStopped) + "\n" + std::string(kReadingStopped) + "\n");
  ::close(streams[0]);
}

// A forker killed from outside is taken back, not left a zombie, and the program reads its texts itself from then on.
TEST(GlslJudges, AForkerKilledFromOutsideIsTakenBack) {
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    setenv("TARVON_TEST_KILL_FORKER", "1", 1);
    execl("/proc/self/exe", "/proc/self/exe", "--gtest_list_tests", nullptr);
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// As many judges run as the program has processors, and at least four: past that, a version that has none takes the
// place of an idle judge of another's. The tables of versions past those begun are built in the program.
TEST(GlslJudges, VersionsPastTheJudgesThatMayRunTakeTheirPlaces) {
  const std::vector<std::string> versions = {"#version 100",
                                             "#version 110",
                                             "#version 120",
                                             "#version 130",
                                             "#version 150",
                                             "#version 300 es",
                                             "#version 310 es",
                                             "#version 320 es",
                                             "#version 400",
                                             "#version 410",
                                             "#version 420",
                                             "#version 430",
                                             "#version 440",
                                             "#version 460",
                                             "#version 150 compatibility",
                                             "#version 330 compatibility",
                                             "#version 450 compatibility"};
  cpu_set_t processors;
  ASSERT_EQ(sched_getaffinity(0, sizeof processors, &processors), 0);
  const std::size_t most = std::max(CPU_COUNT(&processors), 4);
  const std::vector<std::string> left = glsl_judges_begin(versions);
  if (versions.size() > most) {
    EXPECT_FALSE(left.empty());
  }
  const pid_t judges_forker = forker_of(getpid());
  for (const std::string& head : versions) {
    EXPECT_TRUE(glsl_judged_apart(head + "\nvoid main() {}\n", GPU_SHADER_VERTEX, nullptr, {}, {}).has_value()) << head;
    std::size_t running = 0;
    for (const std::string& version : versions) {
      running += children_named(judges_forker, "glsl" + version.substr(8)).size();
    }
    EXPECT_LE(running, most) << head;
  }
}

// A child that fork() makes of the program reads its texts itself: the links that it copied are the program's.
TEST(GlslJudges, AForkedChildReadsItsTextsItself) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string text = pixel("", "0.75");
    _exit(!glsl_judges_run() && !glsl_judged_apart(text, GPU_SHADER_PIXEL, nullptr, {}, {}) &&
                  glsl_judges_begin({"#version 330"}) == std::vector<std::string>{"#version 330"} &&
                  glsl_verdict(text, GPU_SHADER_PIXEL, nullptr, {}, {}).text == read_glsl(text, GPU_SHADER_PIXEL).text
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(glsl_judged_apart(pixel("", "0.75"), GPU_SHADER_PIXEL, nullptr, {}, {})) << "the program's still answer";
}

// Texts are read side by side by the judges of their versions, from as many threads as ask.
TEST(GlslJudges, ThreadsAskTheJudgesSideBySide) {
  ASSERT_TRUE(glsl_judges_run());
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int thread = 0; thread < 8; ++thread) {
    threads.emplace_back([&, thread] {
      const char* head = thread % 2 ? "#version 330" : "#version 450 core";
      for (int i = 0; i < 20; ++i) {
        const std::string text = pixel("", format("%d.0 / 256.0", thread * 20 + i), head);
        const std::optional<GlslReading> apart = glsl_judged_apart(text, GPU_SHADER_PIXEL, nullptr, {}, {});
        wrong[thread] += !apart || apart->refusal || apart->text != read_glsl(text, GPU_SHADER_PIXEL).text;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

// The judges end with the program, however it ends, and hold none of its streams meanwhile.
TEST(GlslJudges, EndWithTheProgram) {
  int streams[2];
  ASSERT_EQ(pipe(streams), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // A program of its own, as this one is run, that forks its judges before any thread of its own.
    dup2(streams[1], STDOUT_FILENO);
    ::close(streams[0]);
    ::close(streams[1]);
    setenv("TARVON_TEST_JUDGE_THEN_WAIT", "1", 1);
    execl("/proc/self/exe", "/proc/self/exe", "--gtest_list_tests", nullptr);
    _exit(127);
  }
  ::close(streams[1]);
  std::string said;
  char byte;
  while (said.find("judged\n") == std::string::npos && read(streams[0], &byte, 1) == 1) said += byte;
  ASSERT_NE(said.find("judged\n"), std::string::npos) << said;
  const pid_t judges_forker = forker_of(program);
  ASSERT_GT(judges_forker, 0);
  const std::vector<pid_t> its_judges = children_named(judges_forker, "glsl 330");
  EXPECT_EQ(its_judges.size(), 1u);
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  // The pipe ends with the program: no judge holds its output.
  while (read(streams[0], &byte, 1) == 1) {
  }
  ::close(streams[0]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<pid_t> left = its_judges;
  left.push_back(judges_forker);
  while (std::ranges::any_of(left, running) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (const pid_t pid : left) EXPECT_FALSE(running(pid)) << pid << " outlived the program";
}

// What AStopEndsTheReadingAtOnce runs this program as: it reads a text that takes the front end a minute, and one more
// once the stop has come, then says what it made of each.
const bool read_until_stopped = [] {
  if (!std::getenv("TARVON_TEST_READ_UNTIL_STOPPED")) return false;
  stop_signals::install();
  const std::string text = large_structure(65'000);
  std::fputs("reading\n", stdout);
  std::fflush(stdout);
  for (int i = 0; i < 2; ++i) {
    const GlslReading reading = glsl_verdict(text, GPU_SHADER_PIXEL, nullptr, {}, {});
    std::printf("%s\n", reading.refusal.value_or("taken").c_str());
  }
  std::fflush(stdout);
  _exit(0);
}();

// What AForkerKilledFromOutsideIsTakenBack runs this program as: it kills its forker, and exits with 0 where the
// forker is no zombie of its once a text has been judged, in the program.
const bool killed_forker = [] {
  if (!std::getenv("TARVON_TEST_KILL_FORKER")) return false;
  const pid_t judges_forker = forker_of(getpid());
  if (judges_forker <= 0 || kill(judges_forker, SIGKILL) != 0) _exit(2);
  // Dead, a zombie until it is taken back.
  while (running(judges_forker)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string text = pixel("", "0.5");
  if (glsl_judged_apart(text, GPU_SHADER_PIXEL, nullptr, {}, {}) || glsl_judges_run()) _exit(3);
  if (glsl_verdict(text, GPU_SHADER_PIXEL, nullptr, {}, {}).refusal) _exit(4);
  _exit(waitpid(judges_forker, nullptr, WNOHANG) < 0 && errno == ECHILD ? 0 : 5);
}();

// What EndWithTheProgram runs this program as: its judges read a text, then it waits to be killed, before any test.
const bool judged_then_waited = [] {
  if (!std::getenv("TARVON_TEST_JUDGE_THEN_WAIT")) return false;
  if (!glsl_judged_apart(pixel("", "1.0"), GPU_SHADER_PIXEL, nullptr, {}, {})) _exit(1);
  std::fputs("judged\n", stdout);
  std::fflush(stdout);
  for (;;) pause();
}();

}  // namespace
}  // namespace tvc
