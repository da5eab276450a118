// From start to first frame to exit: the player against a program that only clears a window of the same size.

#include <cstdlib>

#include "bench/ratios.h"
#include "tests/support/program.h"

namespace {

constexpr const char* kScene = R"(<tarvon>
  <window width="800" height="600"/>
  <script run_mode="FRAME"><raw_data>tv_renderer.clear_color_depth_buffers(0, 0, 1, 1, 1)</raw_data></script>
</tarvon>)";

/// Runs `command` to its end; a failure stops the benchmark.
void run(benchmark::State& state, const std::string& command) {
  if (std::system(("exec " + command + " >/dev/null").c_str()) != 0) state.SkipWithError("the program failed");
}

/// The player's start, first frame and exit against the bare program's, in turn.
void start_in_turn(benchmark::State& state) {
  const test::Installation bin("tarvon");
  bin.write("demo/main.xml", kScene);
  test::Process({test::build_path("tools/pack"), bin.path("demo"), bin.path("demo.tvez")}).wait();
  const std::string player = bin.program() + " '/demofile=\"demo.tvez\"' /benchmark_max_frames=1";
  const std::string bare = test::build_path("bench/bare_glx");
  bench::in_turn(
      state, [&] { run(state, player); }, [&] { run(state, bare); });
}
BENCHMARK(start_in_turn)->UseRealTime()->Unit(benchmark::kMillisecond);

const bench::InTurnTarget kStartUp("start, one frame and exit, against bare GLX", "start_in_turn", 1.25);

}  // namespace
