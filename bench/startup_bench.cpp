// From start to first frame to exit: the player against a program that only clears a window of the same size.

#include <cstdlib>

#include "bench/ratios.h"
#include "tests/support/program.h"

namespace {

constexpr const char* kScene = R"(<tarvon>
  <window width="800" height="600"/>
  <script run_mode="FRAME"><raw_data>tv_renderer.clear_color_depth_buffers(0, 0, 1, 1, 1)</raw_data></script>
</tarvon>)";

void time_command(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(("exec " + command + " >/dev/null").c_str()) != 0) state.SkipWithError("the program failed");
  }
}

void bare_glx(benchmark::State& state) { time_command(state, test::build_path("bench/bare_glx")); }

void player(benchmark::State& state) {
  const test::Installation bin("tarvon");
  bin.write("demo/main.xml", kScene);
  test::Process({test::build_path("tools/pack"), bin.path("demo"), bin.path("demo.tvez")}).wait();
  time_command(state, bin.program() + " '/demofile=\"demo.tvez\"' /benchmark_max_frames=1");
}

BENCHMARK(bare_glx)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(player)->UseRealTime()->Unit(benchmark::kMillisecond);

const bench::Target kStartUp("start, one frame and exit, against bare GLX", "player", "bare_glx", 1.25);

}  // namespace
