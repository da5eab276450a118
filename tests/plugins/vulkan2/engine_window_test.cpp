#include <gtest/gtest.h>

#include "tests/support/engine/test_engine.h"
#include "tests/support/vulkan_window.h"

namespace test::vulkan {
namespace {

TEST(EngineWindow, RunsResizesAndEnds) {
  enable_synchronization_validation();
  Engine engine;
  const std::string window =
      std::string(R"(<window name="w" width="250" height="100" renderer_type="Vulkan2" renderer_options=")") +
      kVulkanValidation + "\"/>";
  ASSERT_TRUE(engine.start_scene(scene(window + script("FRAME", "print('tick')"))));
  EXPECT_TRUE(engine.frames(3));
  engine.resize(301, 177);
  EXPECT_TRUE(engine.frames(3));
  EXPECT_EQ(engine.take_prints().size(), 6u);
  engine.restart();
  EXPECT_EQ(engine.count_log("[Vulkan2] instance API version"), 1);
  for (const std::string& line : engine.log()) expect_no_validation_errors(line);
}

}  // namespace
}  // namespace test::vulkan
