// A demo's OpenGL programs, judged first by the driver itself in a process that pyrotex may end.

#include <chrono>
#include <string>
#include <vector>

#include "tests/cli/program_fixture.h"
#include "tests/support/driver_traps.h"

namespace {

using testing::ContainsRegex;

/// A loose demo whose one program has the trap's pixel stage: a program of the scene from GLSL files, or one that its
/// script makes of SPIR-V modules.
class TrapDemo : public ProgramTest {
 protected:
  std::string demo(const test::DriverTrap& trap) {
    const std::string window = "<window name='w' gl_version_major='4' gl_version_minor='5' gl_core_profile='1'/>";
    const std::string draw =
        "<script name='frame' run_mode='FRAME'><raw_data>quad = quad or tv_mesh.create_quad(1, 1)"
        " if p ~= 0 then tv_gpu_program.bind(p) tv_object.render(quad) end</raw_data></script>";
    const std::string extension = trap.spirv() ? ".spv" : "";
    dir.write("demo/s.vert" + extension, test::driver_trap_vertex_stage(trap));
    dir.write("demo/s.frag" + extension, test::driver_trap_stage(trap));
    // A script's paths are the working folder's.
    const std::string program =
        trap.spirv() ? "<script name='init' run_mode='INIT'><raw_data>p = "
                       "tv_gpu_program.create_from_shader_files_gl_spirv('p', '" +
                           dir.path("demo/s.vert.spv") + "', '" + dir.path("demo/s.frag.spv") +
                           "', '', '', '', '')</raw_data></script>"
                     : "<gpu_program name='p' filename_vs='s.vert' filename_ps='s.frag'/><script name='init' "
                       "run_mode='INIT'><raw_data>p = tv_node.getid('p')</raw_data></script>";
    return dir.write("demo/main.xml", "<tarvon>" + window + program + draw + "</tarvon>");
  }

  /// Runs the demo under an address-space bound and a time bound, with verdicts and Mesa's own cache kept in `cache`.
  Outcome play(const std::string& scene, const std::string& cache) const {
    const test::MemoryBound bound = test::memory_bound(16'000'000'000);
    std::vector<std::string> command = {"timeout", "120"};
    command.insert(command.end(), bound.launcher.begin(), bound.launcher.end());
    command.insert(command.end(),
                   {bin.program(), "--width", "160", "--height", "120", "--max-frames", "3", "--demofile", scene});
    std::vector<std::string> environment = bound.environment;
    environment.push_back("XDG_CACHE_HOME=" + cache);
    test::Process process(command, environment);
    const int status = process.wait();
    return {status, process.output() + process.errors(), process.errors()};
  }

  test::TempDir dir;
};

class DriverJudge : public TrapDemo, public testing::WithParamInterface<test::DriverTrap> {};

TEST_P(DriverJudge, PyrotexSurvivesAProgramThatEndsOrHangsTheDriverAndSaysWhatTheDriverDid) {
  const Outcome outcome = play(demo(GetParam()), dir.path("cache"));
  // A scene's program that does not compile stops the scene; a script's leaves it running without it.
  EXPECT_EQ(outcome.status, GetParam().spirv() ? 0 : 1) << outcome.output;
  EXPECT_THAT(outcome.errors, ContainsRegex(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Traps, DriverJudge, testing::ValuesIn(test::driver_traps()),
                         [](const auto& info) { return test::driver_trap_name(info.param); });

using KeptVerdicts = TrapDemo;

TEST_F(KeptVerdicts, ALaterStartFindsTheDriversVerdictWithoutAskingItAgain) {
  const test::DriverTrap& endless = test::driver_traps()[4];
  const std::string scene = demo(endless);
  const auto first_start = std::chrono::steady_clock::now();
  const Outcome first = play(scene, dir.path("cache"));
  const auto first_time = std::chrono::steady_clock::now() - first_start;
  EXPECT_THAT(first.errors, ContainsRegex(endless.line));

  const auto later_start = std::chrono::steady_clock::now();
  const Outcome later = play(scene, dir.path("cache"));
  EXPECT_LT(std::chrono::steady_clock::now() - later_start, first_time / 2);
  EXPECT_EQ(later.status, 1);
  EXPECT_THAT(later.errors, ContainsRegex(endless.line));
}

// Sixteen loops one after another, past the twelve that the rules take where no judge runs: the driver finishes them
// in well under its judge's time, and they draw.
TEST_F(KeptVerdicts, WhatTheDriverFinishesWithinItsJudgesTimeIsTakenPastTheRulesCounts) {
  const Outcome outcome = play(demo({"sixteen_loops.frag", ""}), dir.path("cache"));
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_THAT(outcome.errors, testing::Not(testing::HasSubstr("refused"))) << outcome.errors;
}

}  // namespace
