#include <imgui_internal.h>

#include "core/ui/widgets/plot_axis.h"
#include "tests/core/ui/ui_test.h"

namespace {

using tvc::plot::Scale;

TEST(PlotAxis, HasRoundTicks) {
  const struct {
    Scale scale;
    double from, to;
    const char* labels;
  } cases[] = {
      {Scale::kLinear, 0, 100, "0 20 40 60 80 100 "},
      {Scale::kLinear, -0.23, 0.31, "-0.2 -0.1 0 0.1 0.2 0.3 "},
      {Scale::kLinear, 1000, 1000.25, "1000 1000.05 1000.1 1000.15 1000.2 1000.25 "},
      {Scale::kLog10, 0.05, 2000, "0.1 1 10 100 1000 "},
      {Scale::kSymLog, -150, 150, "-100 -10 0 10 100 "},
      {Scale::kTime, 3600, 7200, "01:00 01:15 01:30 01:45 02:00 "},
  };
  for (const auto& [scale, from, to, expected] : cases) {
    tvc::plot::Axis axis;
    axis.setup.scale = scale;
    axis.set_range(from, to);
    axis.place(0, 500);
    std::string labels;
    for (const auto& tick : axis.ticks(100)) labels += tick.major ? tick.label + " " : "";
    EXPECT_EQ(labels, expected);
  }
}

TEST_F(Ui, APlotFitsPansAndZoomsWithTheMouse) {
  const int data = ui::implot_create_dataplot(0);
  ui::implot_add_data(data, 100, 0);
  ui::implot_add_data(data, 200, 50);
  ImVec2 under_mouse;
  user.show([&] {
    ASSERT_TRUE(ui::implot_begin_plot_v2("##plot", -1, -1, 0));
    ui::implot_setup_axis(nullptr, 3, tvc::plot::kNoTickLabels);
    ui::implot_draw_plotline(data, "", -1, -1, -1);
    ui::implot_get_mouse_pos(-1, &under_mouse.x, &under_mouse.y);
    ui::implot_end_plot();
  });
  const auto x_at = [&](float pixel) { return user.move_to({pixel, 200}), under_mouse.x; };
  EXPECT_NEAR(x_at(200), 150, 0.5);
  user.drag({200, 200}, {300, 200});
  EXPECT_NEAR(x_at(300), 150, 0.5);

  const float before = x_at(300) - x_at(100);
  user.turn_wheel({300, 200}, 1);
  EXPECT_NEAR(x_at(300), 150, 0.5);
  EXPECT_NEAR(x_at(300) - x_at(100), before / 1.1, 0.1);

  const float box_middle = x_at(100);
  user.drag({50, 100}, {150, 300}, ImGuiMouseButton_Right);
  EXPECT_NEAR(x_at(200), box_middle, 0.5);

  for (int i = 0; i < 2; ++i) user.click({200, 200});
  EXPECT_NEAR(x_at(200), 150, 0.5);
}

TEST_F(Ui, ItemBuffersStayInsideTheirPoints) {
  const int plot = ui::imgui_plot_create("plot");
  ASSERT_EQ(ui::imgui_plot_add_item(plot, "item", 0), 0);
  const auto size = [&](size_t count = 0) { return ui::imgui_plot_item_get_size(plot, 0, &count), count; };
  for (int i = 0; i < 5; ++i) ui::imgui_plot_item_buffer_point(plot, 0, i, i, 3);
  EXPECT_EQ(size(), 3u);
  ui::imgui_plot_item_set_data_begin(plot, 0, -1000000);
  ui::imgui_plot_item_resize(plot, 0, 1);
  EXPECT_EQ(ui::imgui_plot_item_buffer_point(plot, 0, 9, 0, 1), 1);
  EXPECT_EQ(ui::imgui_plot_item_buffer_point(plot, 0, 0, 0, 0), 0);
  EXPECT_EQ(ui::imgui_plot_item_roll_point(plot, 0, 1, 1, 0), 0);
  EXPECT_EQ(ui::imgui_plot_item_resize(plot, 0, -1), 0);
  ui::imgui_plot_item_roll_point(plot, 0, 9.5, 0, 10);
  EXPECT_EQ(size(), 2u);
  ui::imgui_plot_item_roll_point(plot, 0, 12, 0, 10);
  EXPECT_EQ(size(), 1u);
}

TEST_F(Ui, ValuePlotsKeepToTheirArraysAndCutLongTexts) {
  const size_t line = ui::plotline_create("line", 4);
  ui::plotline_set_value1f(line, 3, 2);
  ui::plotline_set_value1f(line, 4, 9);
  ui::plotline_set_value1f(line, size_t(-1), 9);
  EXPECT_EQ(ui::plotline_get_value1f(line, 3), 2);
  EXPECT_EQ(ui::plotline_get_value1f(line, 4), 0);
  const int data = ui::implot_create_dataplot(0);
  ui::implot_add_data(data, 1, 1);
  EXPECT_EQ(ui::implot_set_data(data, 1, 5, 5), 0);

  const int plot = ui::imgui_plot2_create(4, 1);
  for (int i = 0; i < 4; ++i) ui::imgui_plot2_set_value(plot, 0, i, i, i);
  ui::imgui_plot2_set_frame_size(plot, 300, 300);
  const auto tooltip_width = [&](const std::string& format) {
    ui::imgui_plot2_set_tooltip_format(plot, format.c_str());
    user.show([&] { ui::imgui_plot2_draw(plot, "##plot2"); });
    user.move_to({150, 150});
    const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    return tooltip && tooltip->Active ? tooltip->ContentSize.x : -1;
  };
  constexpr float kGlyph = 7;
  EXPECT_EQ(tooltip_width(std::string(300, 'w')), tooltip_width(std::string(127, 'w')));
  EXPECT_GT(tooltip_width(std::string(127, 'w')), 120 * kGlyph);
  EXPECT_EQ(tooltip_width("%.1f|%.1f"), 7 * kGlyph);
  for (const char* bad : {"%s", "%f %f %f", "%n"}) EXPECT_EQ(tooltip_width(bad), 14 * kGlyph) << bad;
}

}  // namespace
