// From start to first frame to exit: the player against a program that only clears a window of the same size, with
// GLSL programs that the shader check reads for the first time or has judged before (and, beside the goals, against
// the same program compiling the same GLSL programs first), and pyrotex on a demo archive of many entries against the
// same demo alone.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

/// A demo whose INIT script makes the programs that `programs` says in Lua with `vs(head, input word)` and
/// `ps(head, output declaration, output name, blue)`, and whose frame binds each, and so links it, before it clears.
std::string program_scene(const std::string& programs) {
  return R"(<tarvon>
  <window width="800" height="600"/>
  <script run_mode="INIT"><raw_data><![CDATA[
programs = {}
local function vs(head, input) return head .. "\n" .. input .. " vec4 corner;\nvoid main() { gl_Position = corner; }\n" end
local function ps(head, declaration, output, blue)
  return head .. "\n" .. declaration .. "\nvoid main() { " .. output .. " = vec4(0.0, 0.0, " .. blue .. ", 1.0); }\n"
end
)" + programs +
         R"(
for i, p in ipairs(programs) do if p == 0 then error("program " .. i .. " failed") end end
]]></raw_data></script>
  <script run_mode="FRAME"><raw_data>
for _, p in ipairs(programs) do tv_gpu_program.bind(p) end
tv_gpu_program.bind(0)
tv_renderer.clear_color_depth_buffers(0, 0, 1, 1, 1)</raw_data></script>
</tarvon>)";
}

/// The programs of a demo: its INIT script's lines, and the two texts of each program that they make, for the bare
/// program to compile. texts_of() makes them as the script's vs() and ps() do.
struct Programs {
  std::string script;
  std::vector<std::pair<std::string, std::string>> texts;
};

/// The texts that the INIT script's vs() and ps() make of the same arguments.
std::pair<std::string, std::string> texts_of(const std::string& head, const std::string& input,
                                             const std::string& declaration, const std::string& output,
                                             const std::string& blue) {
  return {head + "\n" + input + " vec4 corner;\nvoid main() { gl_Position = corner; }\n",
          head + "\n" + declaration + "\nvoid main() { " + output + " = vec4(0.0, 0.0, " + blue + ", 1.0); }\n"};
}

Programs one_program() {
  return {
      R"(programs[1] = tv_gpu_program.create(vs("#version 150", "in"), ps("#version 150", "out vec4 c;", "c", "1.0")))",
      {texts_of("#version 150", "in", "out vec4 c;", "c", "1.0")}};
}

Programs four_versions() {
  return {R"(
programs[1] = tv_gpu_program.create(vs("#version 120", "attribute"), ps("#version 120", "", "gl_FragColor", "1.0"))
programs[2] = tv_gpu_program.create(vs("#version 150", "in"), ps("#version 150", "out vec4 c;", "c", "0.9"))
programs[3] = tv_gpu_program.create(vs("#version 330 core", "in"), ps("#version 330 core", "out vec4 c;", "c", "0.8"))
programs[4] = tv_gpu_program.create(vs("#version 450", "in"), ps("#version 450", "layout(location = 0) out vec4 c;", "c", "0.7")))",
          {texts_of("#version 120", "attribute", "", "gl_FragColor", "1.0"),
           texts_of("#version 150", "in", "out vec4 c;", "c", "0.9"),
           texts_of("#version 330 core", "in", "out vec4 c;", "c", "0.8"),
           texts_of("#version 450", "in", "layout(location = 0) out vec4 c;", "c", "0.7")}};
}

Programs fifty_programs() {
  Programs fifty{R"(
for i = 1, 50 do
  programs[i] = tv_gpu_program.create(vs("#version 330", "in"),
                                      ps("#version 330", "out vec4 c;", "c", string.format("%.3f", i / 50)))
end)",
                 {}};
  for (int i = 1; i <= 50; ++i)
    fifty.texts.push_back(texts_of("#version 330", "in", "out vec4 c;", "c", tvc::utils::format("%.3f", i / 50.0)));
  return fifty;
}

/// The player on a demo of GLSL programs, against the bare program that only clears, as the goals are set, or that
/// first compiles, links and binds the same programs: the driver's own work for them, which the player cannot take
/// off. Mesa keeps the programs that it compiles from the first run on, as it does for a user; the shader check's
/// verdicts are kept from one run to the next, or not where a run is `afresh`.
class ProgramDemo {
 public:
  ProgramDemo(benchmark::State& state, const Programs& programs) : state_(state), bin_("tarvon") {
    bin_.write("demo/main.xml", program_scene(programs.script));
    test::Process({test::build_path("tools/pack"), bin_.path("demo"), bin_.path("demo.tvez")}).wait();
    const std::string mesa = "MESA_SHADER_CACHE_DIR=" + bin_.path("mesa") + " ";
    player_ = mesa + bin_.program() + " '/demofile=\"demo.tvez\"' /benchmark_max_frames=1";
    bare_ = "env " + mesa + test::build_path("bench/bare_glx");
    bare_with_programs_ = bare_;
    const auto add_file = [this](const std::string& name, const std::string& text) {
      bin_.write(name, text);
      bare_with_programs_ += " " + bin_.path(name);
    };
    for (std::size_t i = 0; i < programs.texts.size(); ++i) {
      add_file(tvc::utils::format("bare/%zu.vert", i), programs.texts[i].first);
      add_file(tvc::utils::format("bare/%zu.frag", i), programs.texts[i].second);
    }
    start(false);  // fills both caches before any run is timed
    start_bare(true);
  }

  void start(bool afresh) {
    const std::string cache = bin_.path(afresh ? tvc::utils::format("afresh%d", ++fresh_runs_) : "kept");
    run(state_, "env XDG_CACHE_HOME=" + cache + " " + player_);
  }

  void start_bare(bool with_programs) { run(state_, with_programs ? bare_with_programs_ : bare_); }

 private:
  benchmark::State& state_;
  test::Installation bin_;
  std::string player_;
  std::string bare_;
  std::string bare_with_programs_;
  int fresh_runs_ = 0;
};

/// The player's start on `programs`, its texts judged afresh or before, against the bare program's, in turn.
void programs_in_turn(benchmark::State& state, const Programs& programs, bool afresh, bool bare_with_programs = false) {
  ProgramDemo demo(state, programs);
  bench::in_turn(
      state, [&] { demo.start(afresh); }, [&] { demo.start_bare(bare_with_programs); });
}

void one_program_in_turn(benchmark::State& state) { programs_in_turn(state, one_program(), true); }
BENCHMARK(one_program_in_turn)->UseRealTime()->Unit(benchmark::kMillisecond);
const bench::InTurnTarget kOneProgramStart("a first start with one GLSL 1.50 program, against bare GLX",
                                           "one_program_in_turn", 1.25);

void four_versions_in_turn(benchmark::State& state) { programs_in_turn(state, four_versions(), true); }
BENCHMARK(four_versions_in_turn)->UseRealTime()->Unit(benchmark::kMillisecond);
const bench::InTurnTarget kFourVersionsStart(
    "a first start with programs of GLSL 1.20, 1.50, 3.30 core and 4.50, against bare GLX", "four_versions_in_turn",
    1.45);

/// What the check adds to a first start: the four programs read afresh against the same four judged before.
void four_versions_afresh_in_turn(benchmark::State& state) {
  ProgramDemo demo(state, four_versions());
  bench::in_turn(
      state, [&] { demo.start(true); }, [&] { demo.start(false); });
}
BENCHMARK(four_versions_afresh_in_turn)->UseRealTime()->Unit(benchmark::kMillisecond);
const bench::InTurnYardstick kFourVersionsAfresh(
    "a start with the four programs read afresh, against one with their texts judged before",
    "four_versions_afresh_in_turn");

void fifty_programs_judged_in_turn(benchmark::State& state) { programs_in_turn(state, fifty_programs(), false); }
BENCHMARK(fifty_programs_judged_in_turn)->UseRealTime()->Unit(benchmark::kMillisecond);
const bench::InTurnTarget kFiftyProgramsStart(
    "a later start with fifty GLSL 3.30 programs, kept by Mesa and judged before, against bare GLX",
    "fifty_programs_judged_in_turn", 1.45);

void fifty_programs_in_turn(benchmark::State& state) { programs_in_turn(state, fifty_programs(), true); }
BENCHMARK(fifty_programs_in_turn)->UseRealTime()->Unit(benchmark::kMillisecond);
const bench::InTurnYardstick kFiftyProgramsFirst(
    "a start with the same fifty programs kept by Mesa, their texts read afresh, against bare GLX",
    "fifty_programs_in_turn");

/// What the player adds to the driver's own work: a later start against the bare program with the same programs.
void beside_their_compile_in_turn(benchmark::State& state, Programs (*programs)()) {
  programs_in_turn(state, programs(), false, true);
}
BENCHMARK_CAPTURE(beside_their_compile_in_turn, one, one_program)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(beside_their_compile_in_turn, four, four_versions)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(beside_their_compile_in_turn, fifty, fifty_programs)->UseRealTime()->Unit(benchmark::kMillisecond);
const bench::InTurnYardstick kOneProgramBeside("a later start with one program, against bare GLX that compiles it too",
                                               "beside_their_compile_in_turn/one");
const bench::InTurnYardstick kFourVersionsBeside(
    "a later start with the four programs, against bare GLX that compiles them too",
    "beside_their_compile_in_turn/four");
const bench::InTurnYardstick kFiftyProgramsBeside(
    "a later start with the fifty programs, against bare GLX that compiles them too",
    "beside_their_compile_in_turn/fifty");

/// What the driver's judge adds to a first start, the texts read afresh and Mesa's own cache warm: the player
/// against the bare program that compiles the same programs, and so against the driver's compile of the same texts.
void judged_beside_their_compile_in_turn(benchmark::State& state, Programs (*programs)()) {
  programs_in_turn(state, programs(), true, true);
}
BENCHMARK_CAPTURE(judged_beside_their_compile_in_turn, one, one_program)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(judged_beside_their_compile_in_turn, four, four_versions)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(judged_beside_their_compile_in_turn, fifty, fifty_programs)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
const bench::InTurnYardstick kOneProgramJudged(
    "a first start with one program, its text and the driver's judge afresh, against bare GLX that compiles it too",
    "judged_beside_their_compile_in_turn/one");
const bench::InTurnYardstick kFourVersionsJudged(
    "a first start with the four programs, afresh, against bare GLX that compiles them too",
    "judged_beside_their_compile_in_turn/four");
const bench::InTurnYardstick kFiftyProgramsJudged(
    "a first start with the fifty programs, afresh, against bare GLX that compiles them too",
    "judged_beside_their_compile_in_turn/fifty");

/// The player against an earlier build's on the same demo, in turn: the build whose folder TARVON_BASE_BUILD names
/// (its bin/tarvon and tools/pack). Both share Mesa's cache, which the first runs fill; this player's verdicts are
/// kept from run to run, or not where a run is `afresh`. Without the variable the benchmarks are skipped.
void against_base_in_turn(benchmark::State& state, const std::string& scene, bool afresh) {
  const char* base = std::getenv("TARVON_BASE_BUILD");
  if (!base) return state.SkipWithError("TARVON_BASE_BUILD names no build to compare with");
  const test::Installation bin("tarvon");
  const test::TempDir work;
  bin.write("demo/main.xml", scene);
  test::Process({test::build_path("tools/pack"), bin.path("demo"), bin.path("demo.tvez")}).wait();
  work.write("demo/main.xml", scene);
  test::Process({std::string(base) + "/tools/pack", work.path("demo"), work.path("demo.tvez")}).wait();
  const std::string mesa = "MESA_SHADER_CACHE_DIR=" + work.path("mesa") + " ";
  const std::string demo = " '/demofile=\"demo.tvez\"' /benchmark_max_frames=1";
  const std::string ours = bin.program() + demo;
  // The earlier build writes its log beside itself; it runs in the working folder.
  const std::string theirs = "env -C " + work.path() + " " + mesa + std::string(base) + "/bin/tarvon '/demofile=\"" +
                             work.path("demo.tvez") + "\"' /benchmark_max_frames=1";
  int runs = 0;
  const auto ours_with = [&](bool fresh) {
    const std::string cache = work.path(fresh ? tvc::utils::format("afresh%d", ++runs) : "kept");
    run(state, "env XDG_CACHE_HOME=" + cache + " " + mesa + ours);
  };
  ours_with(false);  // fills Mesa's cache and the verdicts kept before any run is timed
  run(state, theirs);
  bench::in_turn(
      state, [&] { ours_with(afresh); }, [&] { run(state, theirs); });
}

void against_base(benchmark::State& state, Programs (*programs)(), bool afresh) {
  against_base_in_turn(state, programs ? program_scene(programs().script) : kScene, afresh);
}
BENCHMARK_CAPTURE(against_base, none, nullptr, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_base, one_later, one_program, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_base, four_later, four_versions, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_base, fifty_later, fifty_programs, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_base, one_first, one_program, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_base, four_first, four_versions, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_base, fifty_first, fifty_programs, true)->UseRealTime()->Unit(benchmark::kMillisecond);
const bench::InTurnTarget kNoneAgainstBase("a start with no GLSL program, against the earlier build",
                                           "against_base/none", 1.05);
const bench::InTurnTarget kOneLaterAgainstBase("a later start with one program, against the earlier build",
                                               "against_base/one_later", 1.05);
const bench::InTurnTarget kFourLaterAgainstBase("a later start with the four programs, against the earlier build",
                                                "against_base/four_later", 1.05);
const bench::InTurnTarget kFiftyLaterAgainstBase("a later start with the fifty programs, against the earlier build",
                                                 "against_base/fifty_later", 1.05);
const bench::InTurnTarget kOneFirstAgainstBase("a first start with one program, against the earlier build",
                                               "against_base/one_first", 1.10);
const bench::InTurnTarget kFourFirstAgainstBase("a first start with the four programs, against the earlier build",
                                                "against_base/four_first", 1.30);
const bench::InTurnTarget kFiftyFirstAgainstBase("a first start with the fifty programs, against the earlier build",
                                                 "against_base/fifty_first", 1.30);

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
