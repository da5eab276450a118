// The artifact scanner in a running demo, with the real plug-in.

#include <gmock/gmock.h>

#include "core/mesh/generators/quad.h"
#include "sdk/demos/triangle_gl.h"
#include "sdk/demos/triangle_vk.h"
#include "tests/support/demo_rig/demo_rig.h"

namespace test {
namespace {

constexpr int kWidth = 250, kHeight = 200;
/// From the top left corner.
constexpr int kWrongX = 30, kWrongY = 20;

/// The triangle on a GPU that can be told to get one pixel wrong.
template <class Triangle>
struct Flawed : Triangle {
  explicit Flawed(const bool& fail) : failing(fail) {}

  bool demo_init() override {
    pixel = new tvc::MeshQuad;
    this->resources.add_mesh(pixel);
    pixel->build();
    const tvc::vec4 corner(kWrongX - kWidth / 2, kHeight / 2 - kWrongY - 1, 0, 1);
    for (size_t i = 0; i < 4; ++i) {
      pixel->set_vertex_position(i, corner + tvc::vec4(i / 2, i == 1 || i == 2, 0, 0));
      pixel->set_vertex_color(i, {1, 1, 1, 1});
    }
    return Triangle::demo_init();
  }

  bool demo_render_frame(double dt) override {
    Triangle::demo_render_frame(dt);
    if (failing) pixel->render(this->renderer);
    return true;
  }

  const bool& failing;
  tvc::MeshQuad* pixel = nullptr;
};

class ScannerTest : public testing::Test, public DemoRig {
 protected:
  ScannerTest() {
    QZ.artifact_scanner = true;
    QZ.render_osi = false;
    QZ.app_logo_img.clear();
  }

  /// Each a second after the last, so that a scan is due in all.
  void frames(int count) {
    for (int i = 0; i < count; ++i, ++demo().frames) {
      if (demo().frames > 0) demo().display_framebuffer();
      frame(demo().frames);
    }
  }

  /// Goes on until the worker, which takes its own time, has reported.
  void frames_until_found() {
    for (int i = 0; i < 5000 && demo().scanner.total_artifacts() == 0; ++i) frames(1);
  }

  bool failing = false;
};

class ScannerOnEachApi : public ScannerTest, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(, ScannerOnEachApi, testing::Bool(), [](auto& is) { return is.param ? "Vulkan" : "OpenGL"; });

TEST_P(ScannerOnEachApi, PassesAStillSceneAndFindsOneWrongPixel) {
  const bool vulkan = GetParam();
  ASSERT_TRUE(vulkan ? start_vulkan(std::make_unique<Flawed<QZ_Demo_TriangleVK>>(failing), kWidth, kHeight)
                     : start(std::make_unique<Flawed<QZ_Demo_TriangleGL>>(failing), kWidth, kHeight));
  const Scanner& scanner = demo().scanner;
  ASSERT_TRUE(scanner.artifact_scanner_is_enabled());

  failing = true;  // Too early to become the reference.
  frames(Scanner::kFirstScannedFrame);
  EXPECT_EQ(pixel(kWrongX, kWrongY), kWhite) << "the window shows the target, the right way up";
  EXPECT_GT(pixel(kWidth / 2 - 84, kHeight / 2).g, pixel(kWidth / 2 - 95, kHeight / 2).g + 60) << "the outer ring";
  failing = false;
  frames(300);
  EXPECT_EQ(scanner.total_artifacts(), 0);
  EXPECT_EQ(demo().get_elapsed_time(), 0);

  failing = true;
  frames_until_found();
  EXPECT_EQ(scanner.total_artifacts(), 1);
  EXPECT_EQ(scanner.artifact_x(), kWrongX);
  EXPECT_EQ(scanner.artifact_y(), vulkan ? kWrongY : kHeight - 1 - kWrongY);
}

TEST_F(ScannerTest, TheRadarMarksTheArtifactWhereItIs) {
  ASSERT_TRUE(start(std::make_unique<Flawed<QZ_Demo_TriangleGL>>(failing), kWidth, kHeight));
  frames(Scanner::kFirstScannedFrame + 1);
  failing = true;
  frames_until_found();
  frame(0);  // While the marker is only its fixed ring: half as bright as its colour, 8 pixels out.
  for (const auto& [dx, dy] : {std::pair{8, 0}, {-8, 0}, {0, 8}, {0, -8}}) {
    EXPECT_NEAR(pixel(kWrongX + dx, kWrongY + dy).r, 51 + 255 / 2, 3) << dx << ", " << dy;
    EXPECT_EQ(pixel(kWrongX + 2 * dx, kWrongY + 2 * dy), (Rgb{51, 51, 51})) << dx << ", " << dy;
  }
}

TEST_F(ScannerTest, ScansOnlyWhenTheIntervalHasPassed) {
  QZ.artifact_scanner_interval = 2;
  ASSERT_TRUE(start("triangle-gl", kWidth, kHeight));
  demo().frames = Scanner::kFirstScannedFrame;
  for (const auto& [time, scans] : {std::pair{2.0, false}, {2.5, true}, {4.4, false}}) {
    demo().elapsed_time = time;
    EXPECT_EQ(demo().scanner.artifact_scanner_run(), scans) << time;
  }
}

TEST_F(ScannerTest, TheDemoRunsAsUsualAfterAResizeAndWithoutThePlugin) {
  ASSERT_TRUE(start("triangle-gl", kWidth, kHeight));
  frames(2);
  resize(kWidth + 50, kHeight);
  frame(7);
  EXPECT_EQ(demo().get_elapsed_time(), 7);

  ASSERT_TRUE(start("triangle-gl", kWidth, kHeight));
  QZ.artifact_scanner = QZ.render_osi = true;  // Too late to load it.
  frame(7);
  EXPECT_EQ(demo().get_elapsed_time(), 7);
  EXPECT_EQ(demo().scanner.target(), nullptr);
}

TEST_F(ScannerTest, TheWheelReachesTheSceneAndTheDisplayOfAScannedFrame) {
  struct WheelReader : QZ_Demo_TriangleGL {
    bool demo_render_frame(double dt) override { return scene.push_back(mouse_wheel), Triangle::demo_render_frame(dt); }
    void demo_osi_imgui() override { display.push_back(mouse_wheel); }
    using Triangle = QZ_Demo_TriangleGL;
    std::vector<int> scene, display;
  };
  QZ.render_osi = true;
  ASSERT_TRUE(start(std::make_unique<WheelReader>(), kWidth, kHeight));
  ASSERT_TRUE(demo().scanner.artifact_scanner_is_enabled());
  demo().mouse_wheel = 2;
  frames(2);
  const auto& reader = static_cast<WheelReader&>(demo());
  EXPECT_THAT(reader.scene, testing::ElementsAre(2, 0));
  EXPECT_THAT(reader.display, testing::ElementsAre(2, 0));
}

}  // namespace
}  // namespace test
