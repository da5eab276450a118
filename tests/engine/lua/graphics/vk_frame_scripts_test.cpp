// Frame scripts in a Vulkan window that leave their frame unfinished. The window must go on showing frames.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/render/renderer.h"
#include "engine/core/window3d.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/vulkan_window.h"

namespace test {
namespace {

/// The window's colour at its centre, as red, green and blue.
std::array<int, 3> centre(Engine& engine) {
  tve::Window3D& window = *engine.window();
  const int width = window.get_width(), height = window.get_height();
  std::vector<unsigned char> bytes(size_t(width) * height * 4);
  window.get_renderer()->get_color_buffer_v2(bytes.data(), 0, 0, width, height);
  const unsigned char* pixel = &bytes[((height / 2) * width + width / 2) * 4];
  return {pixel[0], pixel[1], pixel[2]};
}

TEST(VulkanFrameScripts, ThatDrawNothingOrFailHalfWayNeitherHangNorBreakTheNextFrames) {
  const std::string window =
      std::string(R"(<window name="w" width="250" height="100" renderer_type="Vulkan2" renderer_options=")") +
      kVulkanValidation + "\"/>";
  // `step` chooses what the next frames do; 0 clears them to `green` as a script should.
  const char* frame = R"(
    step, green = step or 0, green or 255
    if step == 0 then
      tv_vk.clear_color_depth_buffers(0, green / 255, 0, 1, 1)
      tv_vk.frame_command_buffer_begin()
      tv_vk.frame_command_buffer_end()
    elseif step == 2 then
      tv_vk.clear_color_depth_buffers(1, 0, 0, 1, 1)
      tv_vk.frame_command_buffer_begin()
      error('half-way')
    elseif step == 3 then
      tv_vk.clear_color_depth_buffers(0, 0, 1, 1, 1)
      tv_vk.frame_command_buffer_begin()
      tv_vk.frame_command_buffer_begin()
      error('inside two begins')
    elseif step == 4 then
      tv_vk.frame_command_buffer_end()
    end
  )";
  Engine engine;
  ASSERT_TRUE(engine.start_scene(scene(window + script("FRAME", frame))));
  const auto run = [&](int step, int count, int green = 255) {
    EXPECT_TRUE(engine.run_lua("step, green = " + std::to_string(step) + ", " + std::to_string(green)));
    return engine.frames(count);  // A hang ends in the test's time-out.
  };
  EXPECT_TRUE(run(0, 2));
  EXPECT_EQ(centre(engine), (std::array{0, 255, 0}));
  // 1 draws nothing; 4 ends what it has not begun. A frame that fails is dropped; the next one begins anew.
  for (int step : {1, 2, 3, 4}) {
    EXPECT_EQ(run(step, 3), step == 1 || step == 4) << step;
    EXPECT_TRUE(run(0, 2, 50 * step)) << step;
    EXPECT_EQ(centre(engine), (std::array{0, 50 * step, 0})) << step;
  }
  EXPECT_EQ(engine.count_log("half-way"), 1) << "a script's first error is logged";
  engine.restart();
  for (const std::string& line : engine.log()) expect_no_validation_errors(line);
}

}  // namespace
}  // namespace test
