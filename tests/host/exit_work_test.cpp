// What the libraries that a demo or a user brings get to do when the player ends.

#include "tests/support/exit_work.h"
#include "tests/host/player_fixture.h"

namespace test {
namespace {

using ExitWork = PlayerTest;

TEST_F(ExitWork, ADemosLibraryAndAPluginDoTheirExitWorkAndThePluginIsStoppedOnce) {
  bin_.add_plugin(kExitWorkPlugin);
  const TempDir output;
  EXPECT_EQ(run(pack(window("Exit") + exit_work_scripts(output))), 0);
  EXPECT_TRUE(logs("CUDA devices: 0"));
  expect_library_exit_work(output);
  EXPECT_EQ(plugin_calls(player_->errors()), "initialize start stop terminate destroy exit work");
}

TEST_F(ExitWork, AVulkanWindowsRendererAndThatOfTheScriptsAreEachStartedAndStoppedOnce) {
  bin_.add_plugin(kMarkingRenderer);
  // A frame of this renderer fails, as it draws nothing, and that ends the run.
  run(pack(window("Vulkan", "renderer_type='Vulkan2'") + script("INIT", "gpus = tv_vk.get_num_gpus()")),
      {"/benchmark_max_frames=3"});
  EXPECT_EQ(plugin_calls(player_->errors(), "Vulkan2"),
            "initialize start initialize start stop terminate stop terminate");
}

}  // namespace
}  // namespace test
