#include <imgui_internal.h>

#include <tuple>

#include "core/render/texture_data.h"
#include "tests/core/ui/ui_test.h"

namespace {

TEST_F(Ui, SlidersAreLogarithmicOnlyForAPowerOfZero) {
  for (const auto& [power, middle] : {std::pair(1.0f, 5000.0f), {0.0f, 100.0f}}) {
    float value = 1;
    ImVec2 at;
    user.show([&, power = power] {
      value = ui::slider_1f("", value, 1, 10000, power, "%s%n");
      at = user.in_item();
    });
    user.click(at);
    EXPECT_NEAR(value, middle, middle * 0.05f);
  }
}

TEST_F(Ui, ATextFieldTakesKeysAndTheClipboard) {
  char text[32] = "";
  ImVec2 at;
  user.show([&] {
    ui::input_text("##field", sizeof text, text, 0, nullptr);
    at = user.in_item();
  });
  user.click(at);
  user.type("a bcd");
  user.press(tvc::KC_BACK);
  user.press(tvc::KC_LEFT, tvc::KC_LSHIFT);
  user.press(tvc::KC_X, tvc::KC_RCONTROL);
  user.press(tvc::KC_HOME);
  user.press(tvc::KC_V, tvc::KC_LCONTROL);
  EXPECT_STREQ(text, "ca b");
  EXPECT_STREQ(ui::clipboard_get_text(), "c");
}

TEST_F(Ui, KeysAndCharactersOfOneSlowFrameKeepTheirOrder) {
  char text[32] = "old";
  user.show([&] { ui::input_text_multiline("##field", text, sizeof text, 200, 200, 0, nullptr); });
  user.click({100, 100});
  const auto strike = [](tvc::KeyCode key, char character = 0) {
    ui::set_key(key, 1);
    ui::add_input_char(character);
    ui::set_key(key, 0);
  };
  ui::set_key(tvc::KC_LCONTROL, 1);
  strike(tvc::KC_A, 'a');
  ui::set_key(tvc::KC_LCONTROL, 0);
  for (int i = 0; i < 3; ++i) strike(tvc::KC_X, 'x');
  user.frames(3);
  EXPECT_STREQ(text, "xxx") << "plain typing takes no frame per key";

  strike(tvc::KC_BACK);
  strike(tvc::KC_BACK);
  strike(tvc::KC_B, 'b');
  strike(tvc::KC_RETURN);
  strike(tvc::KC_C, 'c');
  strike(tvc::KC_D, 'd');
  strike(tvc::KC_LEFT);
  strike(tvc::KC_BACK);
  user.frames(8);
  EXPECT_STREQ(text, "xb\nd");
}

TEST_F(Ui, MenusAndPopupsOpenAndAnswer) {
  ImVec2 menu, target, item;
  int chosen = 0;
  const auto show_item = [&] {
    chosen += ui::menu_item("item", nullptr, false, true);
    item = user.in_item();
  };
  user.show([&] {
    ui::add_dummy(1, 100);
    ui::button("target", 0, 0);
    target = user.in_item();
    if (ui::popup_begin_context(nullptr)) show_item(), ui::popup_end();
    if (!ui::menu_begin_main_bar()) return;
    if (ui::menu_begin("File", true)) show_item(), ui::menu_end();
    menu = user.in_item();
    ui::menu_end_main_bar();
  });
  user.click(target);
  EXPECT_EQ(item.y, 0) << "the left button opened the context menu";
  user.click(target, ImGuiMouseButton_Right);
  user.click(item);
  EXPECT_EQ(chosen, 1);
  user.click(menu);
  user.click(item);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(log.text(), "");
}

TEST_F(Ui, TabsAndTableHeadersAnswer) {
  ImVec2 tab, last_header;
  int sorted_by = -1;
  user.show([&] {
    ui::tab_bar_begin("tabs");
    if (ui::tab_item_begin("empty", nullptr, 0)) ui::tab_item_end();
    const bool selected = ui::tab_item_begin("table", nullptr, 0);
    tab = user.in_item();
    if (selected && ui::begin_table("table", 2, ImGuiTableFlags_Sortable, nullptr, 0)) {
      for (const char* label : {"name", "size"}) ui::table_setup_column(label, 0, 0, 0);
      ui::table_headers_row();
      last_header = user.in_item();
      sorted_by = ui::table_get_sort_specs()->Specs[0].ColumnIndex;
      EXPECT_STREQ(ui::table_get_column_name(-1), "size");
      ui::end_table();
    }
    if (selected) ui::tab_item_end();
    ui::tab_bar_end();
  });
  EXPECT_EQ(sorted_by, -1);
  user.click(tab);
  EXPECT_EQ(sorted_by, 0);
  user.click(last_header);
  EXPECT_EQ(sorted_by, 1);
  EXPECT_EQ(log.text(), "");
}

TEST_F(Ui, ImageButtonsAnswerForThemselves) {
  tvc::TextureData textures[2];
  int clicks[2] = {};
  ImVec2 last;
  user.show([&] {
    for (const int i : {0, 1}) {
      textures[i].gl_texture = i + 1;
      clicks[i] += ui::image_button(&textures[i], 20, 20, 0);
    }
    last = user.in_item();
  });
  user.click(last);
  EXPECT_EQ(std::pair(clicks[0], clicks[1]), std::pair(0, 1));
}

TEST_F(Ui, AClipperGivesOnlyTheVisibleLines) {
  int clipper = 0, lines = 0;
  ui::list_clipper_create(&clipper);
  user.show([&] {
    lines = 0;
    ui::list_clipper_begin(clipper, 100000);
    for (int line = 0, last = 0; ui::list_clipper_step(clipper, &line, &last);) {
      for (; line < last; ++line, ++lines) ui::text("line");
    }
    ui::list_clipper_end(clipper);
  });
  EXPECT_NEAR(lines, 400 / 17, 2);
  EXPECT_EQ(log.text(), "");
}

TEST_F(Ui, EffectsDrawOnACanvasOfTheGivenSize) {
  const auto vertices_of = [&](const char* effect, const char* title, int width, int height) {
    user.show([&] { ui::fx_drawlist_coding_party(effect, title, 0, width, height); });
    const ImGuiWindow* window = title ? ImGui::FindWindowByName(title) : nullptr;
    return window && window->Active ? window->DrawList->VtxBuffer.Size : -1;
  };
  const int empty = vertices_of("no such effect", "canvas", 200, 120);
  EXPECT_EQ(ImGui::FindWindowByName("canvas")->ContentSize.x, 200);
  EXPECT_EQ(vertices_of(nullptr, "canvas", 200, 120), empty);
  for (const char* effect : {"brisel_squares", "brisel_waves", "tamsor_thunder_storm", "pelnard_blobs",
                             "ostrivel_racetrack", "quimbe_googly_eyes", "dostrin_disco_ball", "varnel_particles"}) {
    EXPECT_GT(vertices_of(effect, "canvas", 200, 120), empty + 8) << effect;
  }
  for (const auto& [title, width, height] :
       {std::tuple<const char*, int, int>(nullptr, 10, 10), {"flat", 10, 0}, {"narrow", -5, 10}}) {
    EXPECT_EQ(vertices_of("brisel_waves", title, width, height), -1);
  }
  EXPECT_EQ(log.count("the canvas is empty"), 1);
}

TEST_F(Ui, AClosedWindowSaysSoAndAClosedTabDoesNot) {
  bool window_open = true, tab_open = true;
  ImVec2 window_corner, tab_corner;
  user.show([&] {
    if (ui::begin("closable", 200, 200, 150, 100, 0, 0, 0, &window_open)) {
      ui::tab_bar_begin("tabs");
      if (ui::tab_item_begin("tab", &tab_open, 0)) ui::tab_item_end();
      tab_corner = ImGui::GetItemRectMax();
      ui::tab_bar_end();
    }
    window_corner = ImGui::GetCurrentWindow()->TitleBarRect().Max;
    ui::end();
  });
  const float inset = ImGui::GetStyle().FramePadding.x + ImGui::GetFontSize() / 2;
  user.click({tab_corner.x - inset, tab_corner.y - ImGui::GetFrameHeight() / 2});
  EXPECT_TRUE(tab_open);
  user.click({window_corner.x - inset, window_corner.y - ImGui::GetFrameHeight() / 2});
  EXPECT_FALSE(window_open);
}

TEST_F(Ui, ColoursTooFarFromTheOriginAreRefused) {
  // So far down, adding a checkerboard square's side no longer moves a float, and the checkerboard would never end.
  ui::set_font_global_scale(0.1f);
  user.show([] {
    constexpr int kFramePadding = 11;
    ui::push_style_var_2f(kFramePadding, 0, 0);
    for (int i = 0; i < 100; ++i) ui::add_dummy(1, 1 << 18);
    float out[4];
    const float in[4] = {1, 0, 0, 0.5f};
    ui::color_picker_4f("picker", out, in, 0);
    ui::color_edit_4f("edit", out, in, 0);
    ui::pop_style_var(1);
  });
  EXPECT_EQ(log.count("too far from the origin"), 2) << log.text();
}

TEST_F(Ui, AScrollingTableMayShareItsLabelWithAChild) {
  user.show([] {
    ui::begin_child_v2("shared", 50, 50, 1, 0);
    ui::end_child();
    if (ui::begin_table("shared", 2, ImGuiTableFlags_ScrollY, nullptr, 0)) ui::end_table();
  });
  EXPECT_EQ(log.text(), "");
}

TEST_F(Ui, AClipperKeepsOutOfTheRowsOfAnotherWindow) {
  int clipper = 0, lines = 0;
  ui::list_clipper_create(&clipper);
  user.show([&] {
    if (!ui::begin_table("table", 1, 0, nullptr, 0)) return;
    ui::table_next_row(0, 0);
    ImGuiTable* table = GImGui->CurrentTable;
    ui::begin_child("child", 100, 100, false, 0);
    // Some sequences of windows leave the table current in another window; this stands for them.
    GImGui->CurrentTable = table;
    ui::list_clipper_begin(clipper, 10);
    for (int line = 0, last = 0; ui::list_clipper_step(clipper, &line, &last);) lines += last - line;
    ui::list_clipper_end(clipper);
    ui::end_child();
    ui::end_table();
  });
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(log.count("a table row of another window is open"), 1) << log.text();
}

}  // namespace
