// Every demo of the factory, started through sdk-demo and seen on the screen.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "sdk/runtime/demo_run.h"
#include "tests/support/program.h"
#include "tests/support/vulkan_window.h"

// Last, because of Xlib's macros.
#include <X11/Xutil.h>

namespace test {
namespace {

constexpr const char* kSmallWorkload[] = {
    "demo_width=240",
    "demo_height=160",
    "pyrotex_num_render_passes=4",
    "pyrotex_num_noise_textures=4",
    "pyrotex_noise_texsize=64",
    "pyrotex_noise_density=2000",
    "tessellation_level=2",
    "lumora_num_instances=1000",
};

/// Leaves nothing on the screen but the demo's own drawing. For the fur test that is the fur alone.
constexpr const char* kBareWindow[] = {"demo_has_title_bar=false", "app_logo_img=", "pyrotex_render_bkg=false"};

size_t count_colors(const Desktop& desktop) {
  Display* display = XOpenDisplay(desktop.display().c_str());
  if (!display) return 0;
  XImage* screen =
      XGetImage(display, DefaultRootWindow(display), 0, 0, Desktop::kWidth, Desktop::kHeight, AllPlanes, ZPixmap);
  std::set<unsigned long> colors;
  for (int y = 0; y < Desktop::kHeight; y += 2) {
    for (int x = 0; x < Desktop::kWidth; x += 2) colors.insert(XGetPixel(screen, x, y));
  }
  XDestroyImage(screen);
  XCloseDisplay(display);
  return colors.size();
}

class EveryDemo : public testing::TestWithParam<std::string_view> {};

TEST_P(EveryDemo, DrawsAPictureAndEndsCleanly) {
  constexpr size_t kFewestColors = 30;
  const Desktop desktop;
  const Installation bin("sdk-demo");
  enable_synchronization_validation();
  // The limit ends a run whose Escape is lost on a loaded machine, which the score file then tells.
  std::vector<std::string> command{bin.program(), std::string(GetParam()), "vulkan_enable_validation_layer=true",
                                   "max_time=60"};
  command.insert(command.end(), std::begin(kSmallWorkload), std::end(kSmallWorkload));
  command.insert(command.end(), std::begin(kBareWindow), std::end(kBareWindow));
  // The information demo's picture is the heads-up display.
  if (GetParam() != "gl_base") command.push_back("render_osi=false");

  Process demo(command, desktop.environment());
  size_t colors = 0;
  eventually([&] { return (colors = count_colors(desktop)) >= kFewestColors || !demo.is_running(); });
  EXPECT_GE(colors, kFewestColors);
  desktop.xdotool("key Escape");
  EXPECT_EQ(demo.wait(), 0) << demo.output() << demo.errors();
  EXPECT_FALSE(std::filesystem::exists(bin.path("_scores_maxtime.csv"))) << "the run went on until its limit";
  EXPECT_THAT(demo.output(), testing::Not(testing::HasSubstr("is ignored")));

  const std::string log = read_file(bin.path("_sdk_demo_log.txt"));
  EXPECT_THAT(log, testing::HasSubstr("started ok."));
  expect_no_validation_errors(log);
}

std::string name_of(const testing::TestParamInfo<std::string_view>& info) {
  std::string name(info.param);
  std::ranges::replace(name, '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Factory, EveryDemo, testing::ValuesIn(qz_demo_codes()), name_of);

}  // namespace
}  // namespace test
