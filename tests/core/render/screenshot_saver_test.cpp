#include "core/render/screenshot_saver.h"

#include <gtest/gtest.h>

#include <future>
#include <semaphore>

#include "core/image/image_codec.h"

namespace tvc {
namespace {

using namespace std::chrono_literals;

/// Saves as slowly as the test says, and fails.
struct SlowCodec : ImageCodec {
  int save_image_to_file(Image*, const char*, const char*, const char*) override {
    started.release();
    may_finish.acquire();
    return 0;
  }
  int load_image_from_file(Image*, const char*, bool, PIXEL_FORMAT) override { return 0; }
  int load_image_from_memory(Image*, const unsigned char*, std::size_t, bool, PIXEL_FORMAT) override { return 0; }
  int load_hdr_image_from_file(Image*, const char*, bool, PIXEL_FORMAT) override { return 0; }
  int load_hdr_image_from_memory(Image*, const unsigned char*, std::size_t, bool, PIXEL_FORMAT) override { return 0; }
  int free_image_resources(Image*) override { return 0; }

  std::counting_semaphore<> started{0}, may_finish{0};
};

class ScreenshotSaverTest : public testing::Test {
 protected:
  static constexpr std::size_t kSize = 100;

  void push() {
    ScreenshotSaver::Screenshot screenshot{.codec = &codec};
    screenshot.image.create(kSize, 1, 1, PIXEL_FORMAT_R_U8);
    saver.push(std::move(screenshot));
  }

  SlowCodec codec;
  ScreenshotSaver saver{2 * kSize};
};

TEST_F(ScreenshotSaverTest, TheCallerWaitsWhileTheBacklogIsFull) {
  for (int i = 0; i < 3; ++i) push();
  auto fourth = std::async(std::launch::async, [this] { push(); });
  EXPECT_EQ(fourth.wait_for(50ms), std::future_status::timeout);
  codec.may_finish.release(4);
  fourth.get();
  saver.flush();
  EXPECT_EQ(saver.saved(), 4u);
}

TEST_F(ScreenshotSaverTest, AStopDiscardsWhatWaitsAndTheNextRunCountsAfresh) {
  for (int i = 0; i < 3; ++i) push();
  codec.started.acquire();
  auto stopped = std::async(std::launch::async, [this] { saver.stop(); });
  // The stop waits for the file in hand.
  EXPECT_EQ(stopped.wait_for(300ms), std::future_status::timeout);
  codec.may_finish.release(4);
  stopped.get();
  EXPECT_EQ(saver.saved() + saver.waiting(), 3u);
  EXPECT_NE(saver.waiting(), 0u);

  push();
  saver.flush();
  EXPECT_EQ(saver.saved(), 1u);
  EXPECT_EQ(saver.waiting(), 0u);
}

}  // namespace
}  // namespace tvc
