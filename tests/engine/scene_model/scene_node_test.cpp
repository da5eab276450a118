#include <gtest/gtest.h>

#include "engine/core/scene_node_gpu_program.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

TEST(Script, ReadsItsFileWithCarriageReturnsAsSpacesAndKeepsTheSourceWhenItCannot) {
  const test::TempDir dir;
  Script script;
  script.set_filename(dir.write("a.lua", "\ra\r\n\\\r\n").c_str());
  ASSERT_TRUE(script.update_from_file());
  EXPECT_STREQ(script.get_source_code(), " a \n \\\n");

  const unsigned revision = script.get_source_revision();
  EXPECT_TRUE(script.update_from_file());
  EXPECT_FALSE(script.update_from_file(dir.write("empty.lua", "").c_str()));
  EXPECT_FALSE(script.update_from_file(dir.path("missing.lua").c_str()));
  script.set_source_code("");
  EXPECT_EQ(script.get_source_revision(), revision);
  EXPECT_EQ(script.get_source_code_len(), 7u);
}

TEST(Script, IsDueAReloadOnceInEachDelay) {
  Script script;
  for (const auto& [now, due] : {std::pair{0.1f, false}, {0.25f, true}, {0.3f, false}, {0.5f, true}}) {
    script.update_time(now);
    EXPECT_EQ(script.get_frame_update_state(), due) << now;
  }
}

TEST(GpuProgramNode, TakesAStageTextOnlyWhenItHasChanged) {
  constexpr auto kStage = tvc::GPU_SHADER_PIXEL;
  SceneNodeGpuProgram node;
  EXPECT_EQ(node.update_source_code_checksum("abc", 3, kStage), 0x4C27u);
  EXPECT_FALSE(node.check_source_code_checksum("abc", 3, kStage));
  EXPECT_FALSE(node.get_shader_update_needed_state(kStage));

  EXPECT_TRUE(node.check_source_code_checksum("acb...", 3, kStage));
  EXPECT_TRUE(node.get_shader_update_needed_state(kStage));
  EXPECT_STREQ(node.get_source_code(kStage), "acb");

  EXPECT_FALSE(node.check_frame_update_delay(kStage, 0.1f));
  EXPECT_TRUE(node.check_frame_update_delay(kStage, 0.25f));
  EXPECT_FALSE(node.check_frame_update_delay(kStage, 0.3f));
}

TEST(GpuProgramNode, IgnoresUnknownStages) {
  SceneNodeGpuProgram node;
  for (const int number : {-1, 8, 1000}) {
    const auto stage = static_cast<GPU_SHADER_TYPE>(number);
    EXPECT_EQ(node.set_shader_filename("a.glsl", true, stage), 1);
    EXPECT_EQ(node.get_shader_filename(stage), nullptr);
    EXPECT_EQ(node.get_shader_type_string(stage), nullptr);
    EXPECT_FALSE(node.check_source_code_checksum("abc", 3, stage));
  }
}

TEST(VertexPoolNode, RefusesMoreBodiesThanMemoryHolds) {
  SceneNodeVertexPool node;
  ASSERT_TRUE(node.nbody_alloc(4));
  EXPECT_EQ(node.nbody.velocities.at(3).w, 1);
  EXPECT_FALSE(node.nbody_alloc(SIZE_MAX));
  EXPECT_TRUE(node.nbody.positions.empty());
}

}  // namespace
}  // namespace tve
