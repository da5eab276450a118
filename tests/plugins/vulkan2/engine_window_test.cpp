#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/core/core3d.h"
#include "engine/core/frame_loop.h"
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

TEST(EngineWindow, ItsFramesAnswerARequestForTheContext) {
  Engine engine;
  const std::string window =
      std::string(R"(<window name="w" renderer_type="Vulkan2" renderer_options=")") + kVulkanValidation + "\"/>";
  ASSERT_TRUE(engine.start_scene(scene(window + script("FRAME", "print('tick')"))));
  tve::Window3D* vulkan_window = engine.window();
  tve::FrameLoop& loop = engine.core().frame_loop();
  std::atomic<int> frames = 0;
  const auto wait_for_frames = [&] {
    for (const int start = frames; frames < start + 3;) std::this_thread::yield();
  };
  std::jthread render_thread([&](std::stop_token stop) {
    for (; !stop.stop_requested(); ++frames) loop.render_frame(vulkan_window, 0.01);
  });
  wait_for_frames();

  auto dropped = std::async(std::launch::async, [&] { return loop.drop_win3d_ctx(vulkan_window, true); });
  const bool answered = dropped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(answered) << "the request was never acknowledged";
  engine.take_prints();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (answered) {
    EXPECT_TRUE(engine.take_prints().empty()) << "scripts ran while the context was handed over";
  }

  loop.drop_win3d_ctx(vulkan_window, false);  // also lets a request that hung go
  wait_for_frames();
  EXPECT_FALSE(engine.take_prints().empty());
  render_thread.request_stop();
  render_thread.join();
  engine.restart();
  for (const std::string& line : engine.log()) expect_no_validation_errors(line);
}

}  // namespace
}  // namespace test::vulkan
