#include <imgui_internal.h>

#include <algorithm>
#include <climits>
#include <thread>

#include "core/runtime/files.h"
#include "core/ui/font_atlas.h"
#include "core/ui/guard.h"
#include "tests/core/ui/ui_test.h"
#include "tests/support/paths.h"

namespace {

void begin_frame() { ui::frame_begin(100, 100, 0, 0, false, false, 0, 0); }

TEST_F(Ui, AFrameIsRenderedOnceAllItsCallersHaveEnded) {
  EXPECT_EQ(ui::frame_render(&renderer), 0);
  begin_frame();
  ui::frame_begin(5, 5, 0, 0, false, false, 0, 1);
  EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 100);
  ui::frame_end();
  EXPECT_EQ(ui::frame_render(&renderer), 0);
  for (int i = 0; i < 3; ++i) ui::frame_end();
  ui::set_new_version_window_data(true, "News", "text", nullptr);
  EXPECT_EQ(ui::frame_render(&renderer), 1);
  EXPECT_NE(ImGui::FindWindowByName("News"), nullptr);
  EXPECT_EQ(ui::frame_render(&renderer), 0);
  ui::set_new_version_window_data(false, nullptr, nullptr, nullptr);
}

TEST_F(Ui, StartsAfreshAfterATerminateInsideAFrame) {
  begin_frame();
  ui::begin_v2(nullptr, 0, nullptr);
  ui::terminate(nullptr);
  EXPECT_FALSE(ui::button("too late", 0, 0));
  EXPECT_EQ(ui::add_font_from_file("a.ttf", 12), 0);
  EXPECT_EQ(ui::combo_box_create("box"), ui::kNoIndex);
  ui::init_v2(&renderer, nullptr, nullptr);
  begin_frame();
  ui::frame_end();
  EXPECT_EQ(ui::frame_render(&renderer), 1);
}

TEST_F(Ui, EachSlipIsLoggedOnceAndLeavesNothingBehind) {
  user.show([] {
    ui::tree_pop();
    ui::push_style_var_2f(0, 1, 1);
    ui::pop_style_var(1);
    ui::pop_style_var(INT_MIN);
    ui::push_style_color(ui::kColorText, {1, 0, 0, 1});
    ui::group_begin();
    ui::begin_child("child", 0, 0, false, 0);
    std::thread([] { ui::button("from elsewhere", 0, 0); }).join();
  });
  for (const char* slip :
       {"tree_pop: no tree node is open", "of the other kind", "end: child window was left open",
        "end: group was left open", "end: pushed colour was left open", "button: called outside a frame"}) {
    EXPECT_EQ(log.count(slip), 1) << slip;
  }
  EXPECT_EQ(log.count("[ImGui]"), 6) << log.text();
  EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_Text].y, 1);
}

TEST_F(Ui, PushesMayCrossBlocksAndEnterWindows) {
  ui::push_style_color(ui::kColorTextLink, {1, 0, 0, 1});
  user.show([] {
    ui::push_font_v2(0, 26);
    ui::begin_child("child", 0, 0, false, 0);
    EXPECT_EQ(ui::get_font_size(), 26);
    ui::pop_font();
    EXPECT_EQ(ui::get_font_size(), 13);
    ui::group_begin();
    ui::push_item_width(50);
    ui::group_end();
    ui::text("still drawn");
    ui::pop_item_width();
    ui::end_child();
  });
  ui::pop_style_color();
  EXPECT_EQ(log.text(), "");
}

TEST_F(Ui, OnlyFormatsThatFitTheirValuesPass) {
  for (const char* good : {"%.3f", "100%% of %+08.2lf", "%g", "no value"})
    EXPECT_EQ(ui::checked_format(good, 1, nullptr), good);
  for (const char* bad : {"%s", "%n", "%d", "%f %f", "%*f", "%2$f", "%Lf", "%999999f", "%"}) {
    EXPECT_EQ(ui::checked_format(bad, 1, nullptr), nullptr) << bad;
  }
}

TEST_F(Ui, FontsLoadLateAndBadOnesAreSkipped) {
  const test::TempDir folder;
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const int good = ui::add_font_from_file(path, 20);
  const int cut = ui::add_font_from_file(folder.write("cut.ttf", test::read_file(path).substr(0, 2000)).c_str(), 30);
  const int missing = ui::add_font_from_file("missing.ttf", 30);
  const auto size_of = [&](int font) {
    float size = 0;
    user.show([&] {
      ui::push_font(font);
      size = ui::get_font_size();
      ui::pop_font();
    });
    return size;
  };
  for (int build = 0; build < 2; ++build) user.show([&] { ui::rebuild_all_fonts(&renderer); });
  EXPECT_EQ(size_of(good), 20);
  EXPECT_EQ(size_of(cut), 13);
  EXPECT_EQ(size_of(missing), 13);
  EXPECT_EQ(log.count("missing.ttf"), 1);
  EXPECT_EQ(log.count("cut.ttf: it is no font"), 1);

  EXPECT_EQ(ui::set_default_font(good), 1);
  EXPECT_EQ(size_of(0), 20);
  user.show([] {
    ui::kill_all_fonts();
    ui::text("in the old font, for the last time");
  });
  EXPECT_EQ(size_of(good), 13);
}

// The builder opens every font before it draws one, and FreeType keeps a Type 1 font's outlines whole: some 190 kB
// for this one, so that the atlas's memory is spent before its pixels are.
TEST(FontAtlasFiller, FontsPastTheAtlasMemoryAreRefusedAndTheOthersBuild) {
  const tvc::Bytes type1 = tvc::utils::file_content_read("/usr/share/fonts/X11/Type1/Z003-MediumItalic.pfb").value();
  ImFontAtlas atlas;
  tvc::imgui::FontAtlasFiller filler(atlas);
  test::LogCapture log;
  int added = 0;
  while (added < 4000 && filler.add(type1, "Z003", 1, {})) ++added;
  EXPECT_GT(added, 100);
  EXPECT_LT(added, 4000);
  EXPECT_EQ(log.count("the atlas has no memory left for it"), 1);
  EXPECT_TRUE(atlas.Build());
}

TEST_F(Ui, PresetsChangeOnlyWhatTheyName) {
  for (const auto& [name, count] : {std::pair("light_green", 42),
                                    {"selvane", 30},
                                    {"sorrel", 36},
                                    {"murvit", 36},
                                    {"fromhue", 35},
                                    {"cherry", 36},
                                    {"dark2", 48},
                                    {"corporate_grey", 48},
                                    {"Dark", 0}}) {
    auto& colors = ImGui::GetStyle().Colors;
    std::ranges::fill(colors, ImVec4(0, 0, 0, -1));
    ui::set_style_colors(name);
    EXPECT_EQ(std::ranges::count_if(colors, [](const ImVec4& color) { return color.w >= 0; }), count) << name;
  }
}

TEST(Keys, MapToTheirNames) {
  for (const auto& [code, key] : {std::pair(2, 537),
                                  {11, 536},
                                  {16, 562},
                                  {50, 558},
                                  {68, 581},
                                  {88, 583},
                                  {102, 586},
                                  {211, 522},
                                  {57, 0},
                                  {26, 0}}) {
    EXPECT_EQ(static_cast<int>(tvc::map_keycode_to_imguikey(tvc::KeyCode(code))), key) << code;
  }
}

}  // namespace
