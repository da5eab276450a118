#include <gtest/gtest.h>

#include <functional>

#include "core/ui/vector/canvas.h"
#include "core/ui/vector/demo.h"
#include "core/ui/vector/facade.h"
#include "tests/support/gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_renderer.h"

namespace tvc::nvg {
namespace {

constexpr int kSide = 128;
constexpr vec4 kWhite{1, 1, 1, 1};

class Vector : public testing::TestWithParam<test::GlProfile> {
 protected:
  Vector() { EXPECT_EQ(init(window_.renderer(), true), 1); }
  ~Vector() override { terminate(nullptr); }

  void frame(const std::function<void()>& draw) {
    window_.renderer()->clear_color_buffer(0, 0, 0, 1);
    begin_frame(kSide, kSide, 1);
    draw();
    end_frame();
  }

  /// The area that is drawn in white, in pixels.
  double area_of(const std::function<void()>& draw) {
    frame(draw);
    const std::vector<unsigned char> pixels = window_.pixels();
    double area = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) area += pixels[i] / 255.0;
    return area;
  }

  test::Rgb at(int x, int y) const { return window_.pixel(x, kSide - 1 - y); }

  test::GlWindow window_{kSide, kSide, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Profiles, Vector,
                         testing::Values(test::GlProfile::kCompatibility, test::GlProfile::kCore,
                                         test::GlProfile::kLegacy),
                         testing::PrintToStringParamName());

void lines(std::initializer_list<vec2> points) {
  for (vec2 point : points) line_to(point.x, point.y);
}

TEST_P(Vector, FillsCoverTheirArea) {
  const struct {
    const char* what;
    std::function<void()> build;
    double area;
  } cases[] = {
      {"off the grid", [] { rect(10.25f, 10.5f, 20.5f, 30.25f); }, 20.5 * 30.25},
      {"concave",
       [] {
         lines({{10, 10}, {30, 25}, {50, 10}, {30, 50}});
       },
       800 - 300},
      {"cut by every side",
       [] {
         lines({{64, -32}, {160, 64}, {64, 160}, {-32, 64}});
       },
       128 * 128 - 4 * 512},
      {"far larger than the frame", [] { rect(-1e30f, -1e30f, 3e30f, 3e30f); }, 128 * 128},
      {"overlapping, drawn both ways", [] { rect(10, 10, 20, 20), rect(40, 10, -20, 20); }, 30 * 20},
      {"a hole", [] { rect(10, 10, 40, 40), rect(20, 20, 10, 10), path_winding(2); }, 1500},
      {"ellipse", [] { ellipse(30, 15, 60, 60); }, kPi * 30 * 15},
      {"round corners", [] { rounded_rect(10, 10, 60, 40, 10); }, 2400 - (4 - kPi) * 100},
      {"under a parabola", [] { move_to(0, 0), bezier_to(20, 40, 40, 40, 60, 0); }, 60 * 30 * 2 / 3},
  };
  for (const auto& [what, build, area] : cases) {
    EXPECT_NEAR(area_of([&] { build(), fill_color(1, 1, 1, 1); }), area, 0.004 * area) << what;
  }
}

TEST_P(Vector, StrokesCoverTheirArea) {
  // Two lines of 40 at a right angle. With a pen of 10, all but the outer corner covers 800 - 25.
  const struct {
    Pen pen;
    double area;
  } cases[] = {
      {{10, Cap::kButt, Join::kMitre}, 800},
      {{10, Cap::kSquare, Join::kBevel}, 775 + 12.5 + 100},
      {{10, Cap::kRound, Join::kRound}, 775 + 25 * kPi / 4 + 25 * kPi},
      {{0.25f}, 20},
  };
  for (const auto& [pen, area] : cases) {
    EXPECT_NEAR(area_of([&] { lines({{20, 20}, {60, 20}, {60, 60}}), vgctx->stroke(kWhite, pen); }), area, 2);
  }
  EXPECT_NEAR(area_of([] { scale(2, 2), ellipse_draw_stroke(20, 20, 30, 30, 1, 1, 1, 1, 2); }), 2 * kPi * 40 * 4, 3);

  frame([] { lines({{10, 10}, {50, 50}, {50, 10}, {10, 50}}), stroke(1, 1, 1, 0.5f, 6); });
  EXPECT_EQ(at(30, 30), (test::Rgb{128, 128, 128})) << "a line that crosses itself blends once";
}

TEST_P(Vector, ShapeGradientsEndInBytes) {
  const float blue[] = {0, 0, 1, 1}, red_bytes[] = {255, 0, 0, 255}, red[] = {1, 0, 0, 1};
  frame([&] {
    rounded_rect_draw_fill_gradient(20, 100, 0, 0, 0, blue, red_bytes);
    rounded_rect_draw_fill_gradient(20, 100, 0, 20, 0, blue, red);
    circle_draw_fill_gradient(20, 80, 20, blue, red_bytes);
    circle_draw_fill_gradient(20, 80, 80, blue, nullptr);
  });
  EXPECT_EQ(at(10, 99), test::kRed);
  EXPECT_EQ(at(30, 99), test::kBlack);
  EXPECT_EQ(at(80, 30), (test::Rgb{67, 0, 188}));
  EXPECT_EQ(at(80, 80), test::kBlack);
}

TEST_P(Vector, FullSheetsLoseNothing) {
  const auto letter = [] { text_draw(40, "sans", 0, 1, 1, 1, 1, 20, 60, "Ag"); };
  const double area = area_of(letter);
  EXPECT_GT(area, 200);
  EXPECT_NEAR(area_of([&] {
                letter();
                for (int size = 380; size < 400; ++size) text_draw(size, "sans", 0, 0, 0, 0, 0, 0, 0, "W");
                for (int i = 0; i < 300; ++i) circle_draw_stroke(60, 64, 64, 0, 0, 0, 0, 1);
                translate(50, 50);
                letter();
              }),
              2 * area, 1);
}

TEST_P(Vector, LeftOutArgumentsDrawNothing) {
  EXPECT_EQ(area_of([] {
              rect(0, 0, kSide, kSide);
              text(10, 10, nullptr);
              text_bounds(10, 10, nullptr, "text");
              text_draw(20, nullptr, 0, 1, 1, 1, 1, 10, 40, "no face");
              fill_paint_linear_gradient(0, 0, 10, 0, nullptr, &kWhite.x);
              fill_paint_radial_gradient(0, 0, 1, 10, &kWhite.x, nullptr);
              fill_paint_box_gradient(0, 0, 10, 10, 1, 1, nullptr, nullptr);
              button_draw(0, nullptr, 10, 10, 50, 20, &kWhite.x);
              window_draw(nullptr, 10, 10, 50, 50, nullptr, nullptr);
            }),
            0);
  float bounds[] = {-1, -1, -1, -1};
  frame([&] { text_bounds(10, 10, bounds, nullptr); });
  EXPECT_EQ(bounds[0], -1);
}

TEST_P(Vector, ScissorCuts) {
  frame([] { NVG_drawScissor(*vgctx, {64, 64}, 0); });
  EXPECT_EQ(at(70, 70).r, 255);
  EXPECT_NEAR(at(58, 70).r, 64, 2);
}

TEST_P(Vector, Contexts) {
  const test::LogCapture log;
  EXPECT_EQ(init(window_.renderer(), false), 1);
  EXPECT_EQ(get_num_contexts(), 1);
  const int second = create_context(nullptr, false);
  EXPECT_EQ(get_context_id(1), second);
  EXPECT_EQ(get_context_id(5), 0);
  EXPECT_EQ(NVG_get_context(second), NVG_get_context_nvg(1));
  EXPECT_EQ(vgctx, NVG_get_context_nvg(0));
  EXPECT_EQ(render_demo(kSide, kSide, 0, 0, 0), 1);

  release_renderer(window_.renderer());
  EXPECT_EQ(render_demo(kSide, kSide, 0, 0, 0), 0);
  EXPECT_EQ(create_context(nullptr, true), 0);
  test::RecordingRenderer other_api;
  EXPECT_EQ(init(&other_api, true), 0);
  EXPECT_EQ(log.count("NanoVG - unable to initialize!"), 1);
}

}  // namespace
}  // namespace tvc::nvg
