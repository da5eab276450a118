// A packed demo's OpenGL programs, judged first by the driver itself in a process that tarvon may end.

#include "tests/host/player_fixture.h"
#include "tests/support/driver_traps.h"

namespace {

using testing::ContainsRegex;

class DriverJudge : public test::PlayerTest, public testing::WithParamInterface<test::DriverTrap> {
 protected:
  DriverJudge() {
    const test::MemoryBound bound = test::memory_bound(16'000'000'000);
    launcher_ = {"timeout", "120"};
    launcher_.insert(launcher_.end(), bound.launcher.begin(), bound.launcher.end());
    environment_ = bound.environment;
    environment_.push_back("XDG_CACHE_HOME=" + cache_.path());
  }

  test::TempDir cache_;
};

TEST_P(DriverJudge, TarvonSurvivesAProgramThatEndsOrHangsTheDriverAndSaysWhatTheDriverDid) {
  const test::DriverTrap& trap = GetParam();
  const std::string window = test::window("w", "gl_version_major='4' gl_version_minor='5' gl_core_profile='1'");
  const std::string draw = test::script("FRAME",
                                        "quad = quad or tv_mesh.create_quad(1, 1) if p ~= 0 then "
                                        "tv_gpu_program.bind(p) tv_object.render(quad) end");
  std::string demo;
  if (trap.spirv()) {
    // A script reads modules from the working folder, not from the container.
    const std::string vertex = demos_.write("s.vert.spv", test::driver_trap_vertex_stage(trap));
    const std::string pixel = demos_.write("s.frag.spv", test::driver_trap_stage(trap));
    demo = pack(window +
                test::script("INIT", "p = tv_gpu_program.create_from_shader_files_gl_spirv('p', '" + vertex + "', '" +
                                         pixel + "', '', '', '', '')") +
                draw);
  } else {
    demo = pack(window + "<gpu_program name='p' filename_vs='s.vert' filename_ps='s.frag'/>" +
                    test::script("INIT", "p = tv_node.getid('p')") + draw,
                {{"s.vert", test::driver_trap_vertex_stage(trap)}, {"s.frag", test::driver_trap_stage(trap)}});
  }
  // A scene's program that does not compile stops the scene; a script's leaves it running without it.
  EXPECT_EQ(run(demo, {"/benchmark_max_frames=3"}), trap.spirv() ? 0 : 1) << player_->errors();
  EXPECT_THAT(player_->errors(), ContainsRegex(trap.line));
}

INSTANTIATE_TEST_SUITE_P(Traps, DriverJudge, testing::ValuesIn(test::driver_traps()),
                         [](const auto& info) { return test::driver_trap_name(info.param); });

}  // namespace
