// The heads-up display, the score box and the text overlay.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/host_api/app.h"
#include "sdk/demos/fur/pyrotex.h"
#include "sdk/demos/hud/text_overlay.h"
#include "tests/support/demo_rig/demo_rig.h"

namespace test {
namespace {

constexpr int kWidth = 1000, kHeight = 600;
constexpr Rgb kScene{51, 51, 51}, kOrange{204, 102, 0};

class HudTest : public testing::Test, public DemoRig {
 protected:
  void show(const char* code = "triangle-gl") {
    ASSERT_TRUE(start(code, kWidth, kHeight));
    frame();
    frame();
  }

  Rgb panel_title() const { return pixel(340, 8); }
  Rgb options_title() const { return pixel(kWidth - 10, 8); }

  void finish_benchmark(std::uint64_t score, int average_fps, double elapsed_s) {
    QZ.duration_ms = 60'000;
    QZ.benchmark.enabled = QZ.benchmark.submit_score = QZ.benchmark.done = true;
    QZ.benchmark.score = score;
    QZ.benchmark.avg_fps = QZ.benchmark.avg_fps_int = average_fps;
    QZ.benchmark.elapsed_s = elapsed_s;
  }
};

TEST_F(HudTest, ThemesAreChosenByTheirExactNameAndScriptsOverrideSingleColours) {
  for (const auto& [theme, title] :
       {std::pair{"default", kOrange}, {"dravik_krv", {176, 23, 48}}, {"Velkor", kOrange}, {"velkor", {27, 88, 119}}}) {
    QZ.app_color_theme = theme;
    show();
    EXPECT_EQ(panel_title(), title) << theme;
  }
  tve_app_set_data_4f("osi_imgui_bgcolor", 0, 1, 0, 1);
  show();
  EXPECT_EQ(pixel(5, 450), kGreen);
  EXPECT_EQ(panel_title(), (Rgb{27, 88, 119}));
}

TEST_F(HudTest, APresetShowsTheHiddenDisplayButNoOptions) {
  show();
  EXPECT_EQ(options_title(), kOrange);
  QZ.render_osi = false;
  frame();
  EXPECT_EQ(panel_title(), kScene);
  QZ.benchmark.enabled = QZ.benchmark.preset_mode = true;
  frame();
  EXPECT_EQ(panel_title(), kOrange);
  EXPECT_EQ(options_title(), kScene);
}

TEST_F(HudTest, FontsHaveStandInsButAnUnknownOneHasNoId) {
  show();
  const HudFonts& fonts = demo().hud.fonts;
  for (int font : {fonts.font_default, fonts.font_heading, fonts.font_mono, fonts.font_score_title}) EXPECT_GT(font, 0);
  EXPECT_EQ(fonts.font_app_name, 0);
}

TEST_F(HudTest, TheFurOptionsAnswerTheMouse) {
  QZ.demo_params.pyrotex_mesh_type = "sphere";
  QZ.demo_params.pyrotex_num_render_passes = 1;
  show("pyrotex-gl");
  constexpr int kX = kWidth - Hud::kOptionsWidth + 18, kCheckBoxY = 65, kRow = 26;
  click(kX, kCheckBoxY);
  EXPECT_FALSE(QZ.demo_params.pyrotex_render_furry_object);
  click(kX, kCheckBoxY + 2 * kRow);
  EXPECT_EQ(static_cast<QZ_Demo_Pyrotex&>(demo()).bkg_type, kBackgroundVortex);
}

// Beside the options window, the monitor panel has half of a narrow window's width, and its lines end short of its
// right edge, where they would be cut.
TEST_F(HudTest, ANarrowMonitorPanelsLinesFitIt) {
  QZ.max_time = 600;  // a progress bar too
  ASSERT_TRUE(start("triangle-gl", 480, 320));
  frame();
  frame();
  // The panel's scroll bar begins at x 225; a line that it cuts reaches to it.
  int text = 0;
  for (int y = 20; y < 230; ++y) {
    for (int x = 218; x < 225; ++x) text += pixel(x, y).r > 180 && pixel(x, y).g > 180 && pixel(x, y).b > 180;
  }
  EXPECT_EQ(text, 0) << "bright pixels just left of the panel's scroll bar";
}

TEST_F(HudTest, TheWarningStaysUntilOkIsClicked) {
  show();
  demo().builtin = demo().osi_imgui_missing = true;
  frame();
  EXPECT_EQ(pixel(780, 208), kOrange);
  click(250, 270);
  EXPECT_FALSE(demo().osi_imgui_missing);
}

TEST_F(HudTest, TheScoreBoxShowsUntilItIsClosed) {
  finish_benchmark(6000, 100, 60);
  show();
  EXPECT_EQ(pixel(730, 84), kOrange);
  click(757, 91);
  EXPECT_FALSE(QZ.benchmark.display_score);
  EXPECT_NE(pixel(730, 84), kOrange);
}

TEST_F(HudTest, OnlyAPlausibleScoreMayBeSubmittedAndARefusalIsLoggedOnce) {
  show();
  demo().submit_score_allowed = true;
  const struct {
    std::uint64_t score;
    int fps;
    double elapsed_s;
    int preset_height;
    bool allowed;
  } cases[] = {{4286, 100, 60, 0, true},    {10000, 100, 90, 0, true},  {4200, 100, 60, 0, false},
               {10001, 100, 60, 0, false},  {6000, 100, 91, 0, false},  {0, 0, 60, 0, false},
               {6000, 100, 60, 1080, true}, {6000, 100, 60, 900, false}};
  for (const auto& run : cases) {
    finish_benchmark(run.score, run.fps, run.elapsed_s);
    QZ.benchmark.preset_mode = run.preset_height > 0;
    QZ.benchmark.preset_height = run.preset_height;
    QZ.benchmark.preset_width = run.preset_height * 16 / 9;
    EXPECT_EQ(ScoreBox(demo()).submission_allowed(), run.allowed) << &run - cases;
  }

  finish_benchmark(1234, 100, 60);
  for (int i = 0; i < 3; ++i) frame();
  stop();
  const std::string log = read_file(QZ.log_file_path);
  EXPECT_NE(log.find("score (1234)"), log.npos);
  EXPECT_EQ(log.find("score (1234)"), log.rfind("score (1234)"));
}

TEST_F(HudTest, KeysAndCharactersFromTheEventThreadReachTheScoreBoxInTheirOrder) {
  finish_benchmark(6000, 100, 60);
  ASSERT_TRUE(start("triangle-gl", kWidth, kHeight));
  demo().submit_score_allowed = true;
  constexpr int kLeft = 260, kNameY = 344, kSubmitY = 380;  // In the middle of a window of 1000 by 600.
  click(kLeft, kNameY);

  std::atomic<bool> typed = false;
  std::thread event_thread([&] {
    const auto strike = [&](unsigned key, char character = 0) {
      demo().imgui_update_keyboard(key, 1);
      if (character) demo().imgui_add_input_char(character);
      demo().imgui_update_keyboard(key, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    for (const char c : std::string_view("Adx")) strike(c, c);
    strike(XK_BackSpace);
    strike(XK_BackSpace);
    strike('a', 'a');
    strike(XK_Left);
    strike('d', 'd');
    typed = true;
  });
  while (!typed) frame();
  event_thread.join();
  for (int i = 0; i < 10; ++i) frame();
  click(kLeft, kSubmitY);
  EXPECT_TRUE(demo().score_box_can_submit());
  EXPECT_STREQ(demo().score_box_get_screen_name(), "Ada");
}

// One language per process: Mesa reads its version override once for as long as its driver stays loaded.
class TextOverlayTest : public HudTest, public testing::WithParamInterface<std::pair<const char*, GlslLevel>> {};

TEST_P(TextOverlayTest, WritesInTheTopLeftCorner) {
  const auto [version, level] = GetParam();
  QZ.render_osi = false;
  QZ.app_name = "MMMM";
  setenv("MESA_GL_VERSION_OVERRIDE", version, 1);
  if (!*version) unsetenv("MESA_GL_VERSION_OVERRIDE");
  show();
  ASSERT_EQ(demo().glsl_level, level);
  TextOverlay overlay(demo());
  ASSERT_TRUE(overlay.fonts_init() && overlay.font_init_gpu_program_gl());
  overlay.osi_update_v2();
  overlay.draw();
  overlay.cleanup();
  int yellow = 0, cyan = 0;
  for (int y = 10; y < 60; ++y) {
    for (int x = 10; x < 100; ++x) {
      const Rgb color = pixel(x, y);
      yellow += y <= 30 && color == Rgb{255, 255, 0};
      cyan += y > 35 && color.g > 200 && color.r < 140;
    }
  }
  EXPECT_GT(yellow, 100);
  EXPECT_GT(cyan, 50);
}

INSTANTIATE_TEST_SUITE_P(EachShadingLanguage, TextOverlayTest,
                         testing::Values(std::pair{"2.1", GlslLevel::k120}, std::pair{"", GlslLevel::k150}));

TEST_F(HudTest, TheTextOverlayLeavesOutTheFontsThatItCouldNotLoad) {
  QZ.render_osi = false;
  show();
  const Rgb before = pixel(20, 20);
  const int archive = std::exchange(QZ.assets_zip_id, 0);  // Nor are the fonts on disk.
  TextOverlay overlay(demo());
  EXPECT_FALSE(overlay.fonts_init());
  QZ.assets_zip_id = archive;
  ASSERT_TRUE(overlay.font_init_gpu_program_gl());
  overlay.osi_update_v2();
  overlay.add_line({1, 1, 1, 1}, "more");
  overlay.draw();
  overlay.cleanup();
  EXPECT_EQ(pixel(20, 20), before);
}

}  // namespace
}  // namespace test
