// From start to first frame to exit: the player against a program that only clears a window of the same size, and
// pyrotex on a demo archive of many entries against the same demo alone.

#include <cstdlib>

#include "bench/ratios.h"
#include "core/runtime/text.h"
#include "core/runtime/zip.h"
#include "tests/support/program.h"
#include "tests/support/zip_archive.h"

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

/// pyrotex on an archive of 200,000 entries besides the demo's own, against pyrotex on an archive of the demo alone
/// followed by one reading of the large archive's directory: a start that reads it more than once shows as a ratio
/// above 1.
void archive_start_in_turn(benchmark::State& state) {
  const test::Installation bin("pyrotex");
  const test::ZipEntries demo = {{"main.xml", kScene}};
  test::ZipEntries many = demo;
  for (int i = 0; i < 200'000; ++i) many.emplace(tvc::utils::format("data/f%06d.txt", i), "x");
  const std::string small = test::write_zip(bin.path("small.zip"), demo);
  const std::string large = test::write_zip(bin.path("large.zip"), many);
  const auto start = [&](const std::string& archive) {
    return bin.program() + " --max-frames 1 --demofile " + archive;
  };
  bench::in_turn(
      state, [&] { run(state, start(large)); },
      [&] {
        run(state, start(small));
        benchmark::DoNotOptimize(tvc::utils::ZipArchive::open_file(large));
      });
}
BENCHMARK(archive_start_in_turn)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reading the directory twice made it 1.8.
const bench::InTurnTarget kArchiveStart(
    "pyrotex's start on an archive of 200,000 entries, against one of its demo "
    "and one reading of the large directory",
    "archive_start_in_turn", 1.3);

}  // namespace
