// What holding a GLSL text to its bounds costs before the driver sees it. The work should grow with the text's size,
// whether the text is an ordinary one that passes or a hostile one that is refused; and the reading of honest texts
// should cost about what the driver's own compile and link of them costs.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/ratios.h"
#include "core/render/shader_check/shader_check.h"
#include "core/runtime/text.h"
#include "tests/core/opengl/driver_verdict.h"
#include "tests/support/driver_suite.h"
#include "tests/support/gl_window.h"

namespace {

using tvc::utils::format;

/// A pixel shader of `helpers` distance functions, each called from a normal and a marching loop, as ray marchers are.
std::string ray_marcher(int helpers) {
  std::string text = "#version 330\nout vec4 colour;\nuniform float time;\n";
  std::string sum = "0.0";
  for (int i = 0; i < helpers; ++i) {
    text += format(
        "float d%d(vec3 p) { return length(p - vec3(%d.0, sin(time), 0.0)) - 0.5; }\n"
        "vec3 n%d(vec3 p) { vec2 e = vec2(0.001, 0.0); return normalize(vec3(d%d(p + e.xyy) - d%d(p - e.xyy), "
        "d%d(p + e.yxy) - d%d(p - e.yxy), d%d(p + e.yyx) - d%d(p - e.yyx))); }\n"
        "float m%d(vec3 o, vec3 d) { float t = 0.0; for (int i = 0; i < 64; i++) { float h = d%d(o + d * t); "
        "if (h < 0.001) break; t += h; } return t; }\n",
        i, i, i, i, i, i, i, i, i, i, i);
    sum += format(" + m%d(vec3(0.0), vec3(gl_FragCoord.xy, 1.0)) * n%d(vec3(1.0)).x", i, i);
  }
  return text + "void main() { colour = vec4(" + sum + "); }\n";
}

std::string macro_chain(int depth) {
  std::string text = "#version 330\nout vec4 colour;\n#define M0 1.0\n";
  for (int i = 1; i <= depth; ++i) text += format("#define M%d (M%d + M%d)\n", i, i - 1, i - 1);
  return text + format("void main() { colour = vec4(M%d); }\n", depth);
}

std::string swizzles(int count) {
  std::string text = "#version 330\nout vec4 colour;\nvoid main() { colour = gl_FragCoord";
  for (int i = 0; i < count; ++i) text += ".wzyx";
  return text + "; }\n";
}

std::string structures(int depth) {
  std::string text = "#version 330\nout vec4 colour;\nstruct S0 { float x; };\n";
  for (int i = 1; i <= depth; ++i) text += format("struct S%d { S%d a, b; };\n", i, i - 1);
  return text + "void main() { colour = vec4(1.0); }\n";
}

/// Helpers that one function calls once each.
std::string distinct_calls(int count) {
  std::string text = "#version 330\nout vec4 colour;\n", calls;
  for (int i = 0; i < count; ++i) {
    text += format("float h%d(float x) { return x + %d.0; }\n", i, i);
    calls += format("t = h%d(t);\n", i);
  }
  return text + "float all(float t) {\n" + calls + "return t; }\nvoid main() { colour = vec4(all(1.0)); }\n";
}

void judged(const std::string& text, tvc::GPU_SHADER_TYPE stage = tvc::GPU_SHADER_PIXEL) {
  benchmark::DoNotOptimize(tvc::glsl_refusal(text, stage));
}

/// Judges the text that `text_of` makes of four times the benchmark's argument, in turn with the one of the argument.
void four_times_in_turn(benchmark::State& state, std::string (*text_of)(int)) {
  const auto size = static_cast<int>(state.range(0));
  const std::string smaller = text_of(size), larger = text_of(4 * size);
  bench::in_turn(
      state, [&] { judged(larger); }, [&] { judged(smaller); });
}

void ordinary_texts(benchmark::State& state) { four_times_in_turn(state, ray_marcher); }
BENCHMARK(ordinary_texts)->Arg(8)->Unit(benchmark::kMillisecond);

void doubling_macros(benchmark::State& state) { four_times_in_turn(state, macro_chain); }
BENCHMARK(doubling_macros)->Arg(250)->Unit(benchmark::kMillisecond);

void chained_swizzles(benchmark::State& state) { four_times_in_turn(state, swizzles); }
BENCHMARK(chained_swizzles)->Arg(25000)->Unit(benchmark::kMillisecond);

void doubling_structures(benchmark::State& state) { four_times_in_turn(state, structures); }
BENCHMARK(doubling_structures)->Arg(500)->Unit(benchmark::kMillisecond);

// Just under the most calls that one function may make, and a quarter of them.
void calls_of_one_function(benchmark::State& state) { four_times_in_turn(state, distinct_calls); }
BENCHMARK(calls_of_one_function)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The driver compiles each program anew, as on a first start: its cache of compiled programs would otherwise answer
/// for every program after the first round. Set before any context is made.
const bool kNoDriverCache = setenv("MESA_SHADER_CACHE_DISABLE", "true", 1) == 0;

/// The programs of a vertex and a pixel stage of the driver test suite's drawing tests that the gate takes and the
/// driver links; nobody here wrote them.
std::vector<test::Stages> suite_programs() {
  std::vector<test::Stages> programs;
  for (const auto& [path, stages] : test::suite_programs_that_draw(test::driver_suite())) {
    if (stages.size() != 2) continue;
    test::Stages program;
    for (const test::SuiteText& text : stages) {
      if (text.stage == tvc::GPU_SHADER_VERTEX || text.stage == tvc::GPU_SHADER_PIXEL)
        program.emplace_back(text.stage, text.text);
    }
    if (program.size() != 2 || program[0].first == program[1].first) continue;
    // The front end's tables of each version are built here, once for the process, as a start begins them early.
    const bool taken = !tvc::glsl_refusal(program[0].second, program[0].first) &&
                       !tvc::glsl_refusal(program[1].second, program[1].first);
    if (taken && test::driver_links(program)) programs.push_back(std::move(program));
  }
  return programs;
}

/// Times `measured` against `baseline`, both given the same program of `programs` in each turn.
void programs_in_turn(benchmark::State& state, const std::vector<test::Stages>& programs,
                      const std::function<void(const test::Stages&)>& measured,
                      const std::function<void(const test::Stages&)>& baseline) {
  state.SetLabel(tvc::utils::format("%zu programs", programs.size()));
  std::size_t next = 0;
  bench::in_turn(
      state, [&] { measured(programs[next]); },
      [&] {
        baseline(programs[next]);
        next = (next + 1) % programs.size();
      });
}

/// The gate's reading of both stages of a program against the driver's compile and link of them, a program of the
/// suite in each turn.
void suite_programs_in_turn(benchmark::State& state) {
  (void)kNoDriverCache;
  test::GlWindow window;
  static const std::vector<test::Stages> programs = suite_programs();  // for every repetition
  if (programs.empty()) {
    state.SkipWithError("the driver test suite of scripts/packages.txt is not installed");
    return;
  }
  programs_in_turn(
      state, programs,
      [](const test::Stages& program) {
        for (const auto& [stage, text] : program) judged(text, stage);
      },
      [&](const test::Stages& program) {
        if (!test::driver_links(program)) state.SkipWithError("the driver no longer links a program");
      });
}
BENCHMARK(suite_programs_in_turn)->Unit(benchmark::kMillisecond);

/// The judges are forked before any thread of the benchmarks', as a program's main() forks them.
const bool kJudges = (tvc::start_glsl_judges(), true);

/// Both stages of a suite's program read by the judges of their versions, against the same read here: what reading a
/// text in a process of its own adds to it. The programs of the four versions that most of them are of, which have a
/// judge each; the judges' and this process's tables are built before the first turn.
void suite_programs_judged_apart_in_turn(benchmark::State& state) {
  test::GlWindow window;  // the suite's programs are those that the driver links
  static const std::vector<test::Stages> programs = [] {
    std::map<std::string, std::vector<test::Stages>> of_version;
    for (test::Stages& program : suite_programs()) {
      const std::vector<std::string> heads = tvc::glsl_named_versions(program[0].second);
      of_version[heads.empty() ? "#version 110" : heads.front()].push_back(std::move(program));
    }
    std::vector<std::vector<test::Stages>*> most;
    for (auto& [head, programs] : of_version) most.push_back(&programs);
    std::ranges::sort(most, std::greater<>(), &std::vector<test::Stages>::size);
    std::vector<test::Stages> chosen;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, most.size()); ++i)
      chosen.insert(chosen.end(), most[i]->begin(), most[i]->end());
    return chosen;
  }();
  if (!kJudges || programs.empty() || !tvc::glsl_judges_run()) {
    state.SkipWithError("no judges, or the driver test suite of scripts/packages.txt is not installed");
    return;
  }
  programs_in_turn(
      state, programs,
      [&](const test::Stages& program) {
        for (const auto& [stage, text] : program) {
          if (!tvc::glsl_judged_apart(text, stage, nullptr, {}, {})) state.SkipWithError("a judge did not answer");
        }
      },
      [](const test::Stages& program) {
        for (const auto& [stage, text] : program) benchmark::DoNotOptimize(tvc::read_glsl(text, stage));
      });
}
BENCHMARK(suite_programs_judged_apart_in_turn)->Unit(benchmark::kMillisecond);

// One reading of the front end pays about what the driver's compile and link of a small program costs, most of it
// the front end's fixed work; a second reading of each text comes to twice the driver's.
const bench::InTurnTarget kSuite("Reading a program of the driver test suite, against the driver's compile and link",
                                 "suite_programs_in_turn", 1.25);
const bench::InTurnYardstick kApart("Reading a program of the driver test suite by the judges, against reading it here",
                                    "suite_programs_judged_apart_in_turn");
const bench::InTurnTarget kOrdinary("Judging a ray marcher of 4 times as many helpers", "ordinary_texts/8", 8.0);
const bench::InTurnTarget kMacros("Refusing a chain of doubling macros 4 times as long", "doubling_macros/250", 8.0);
const bench::InTurnTarget kSwizzles("Refusing 4 times as many chained swizzles", "chained_swizzles/25000", 8.0);
const bench::InTurnTarget kStructures("Refusing a chain of doubling structures 4 times as long",
                                      "doubling_structures/500", 8.0);
const bench::InTurnTarget kCalls("Judging one function of 4 times as many distinct calls", "calls_of_one_function/1000",
                                 8.0);

}  // namespace
