#include <array>
#include <utility>

#include "core/runtime/text.h"
#include "tests/core/ui/ui_test.h"

using namespace tvc;

namespace {

using Texts = std::vector<std::string>;
using Point = std::array<float, 2>;

/// Three nodes of 56 by 53 pixels in a row. Node n has the input 10 n and the output 10 n + 1.
class Nodes : public Ui {
 protected:
  Nodes() {
    for (int node = 1; node <= 3; ++node) ui::imnodes_set_node_grid_space_pos(node, 100 * node - 50, 100);
    user.show([this] {
      draw();
      note_events();
    });
  }

  void draw() {
    ui::imnodes_begin_node_editor();
    for (int node = 1; node <= 3; ++node) {
      ui::imnodes_begin_node(node);
      ui::imnodes_begin_input_attribute(10 * node, -1);
      ImGui::Dummy({40, 20});
      ui::imnodes_end_input_attribute();
      ui::imnodes_begin_output_attribute(10 * node + 1, 2);
      if (ImGui::Button("##button", {40, 13})) events.push_back(utils::format("pressed %d", node));
      ui::imnodes_end_output_attribute();
      ui::imnodes_end_node();
    }
    ui::imnodes_link(7, 11, 20);
    ui::imnodes_link(8, 11, 999);
    ui::imnodes_minimap(0.2f, 1);
    ui::imnodes_end_node_editor();
  }

  void note_events() {
    int a, b, c, d;
    if (ui::imnodes_is_link_started(&a)) events.push_back(utils::format("started %d", a));
    if (ui::imnodes_is_link_dropped(&a, false)) events.push_back(utils::format("dropped %d", a));
    if (ui::imnodes_is_link_destroyed(&a)) events.push_back(utils::format("destroyed %d", a));
    if (ui::imnodes_is_link_created_v2(&a, &b, &c, &d))
      events.push_back(utils::format("created %d %d %d %d", a, b, c, d));
  }

  static Point position(int node, void (*get)(int, float*) = ui::imnodes_get_node_grid_space_pos) {
    Point point{};
    get(node, point.data());
    return point;
  }
  static ImVec2 in(int node, float x, float y) {
    const Point corner = position(node, ui::imnodes_get_node_screen_space_pos);
    return {corner[0] + x, corner[1] + y};
  }
  static ImVec2 body(int node) { return in(node, 28, 15); }
  static ImVec2 pin(int id) { return id % 10 ? in(id / 10, 56, 38) : in(id / 10, 0, 18); }

  Texts events;
};

TEST_F(Nodes, AreBoxSelectedAndDraggedTogether) {
  user.drag(in(1, -20, -20), in(2, 28, 30));
  EXPECT_EQ(ui::imnodes_num_selected_nodes(), 2);
  EXPECT_TRUE(ui::imnodes_is_link_selected(7));
  user.drag(body(1), in(1, 28 + 5, 15 + 70));
  EXPECT_EQ((std::array{position(1), position(2), position(3)}),
            (std::array<Point, 3>{{{55, 170}, {155, 170}, {250, 100}}}));

  ui::imnodes_set_node_draggable(3, false);
  user.drag(body(3), {10, 10});
  EXPECT_EQ(position(3), (Point{250, 100}));
  EXPECT_FALSE(ui::imnodes_is_node_selected(1));

  user.click(in(1, 78, 28));
  EXPECT_TRUE(ui::imnodes_is_link_selected(7));
  user.click({20, 20});
  EXPECT_EQ(ui::imnodes_num_selected_nodes() + ui::imnodes_num_selected_links(), 0);
}

TEST_F(Nodes, AreLinkedFromAnOutputToAnInput) {
  user.drag(pin(30), pin(21));
  EXPECT_EQ(std::exchange(events, {}), (Texts{"started 30", "created 2 21 3 30"}));
  for (const ImVec2 unfit : {pin(21), pin(10), pin(20), ImVec2(20, 20)}) {
    user.drag(pin(11), unfit);
    EXPECT_EQ(std::exchange(events, {}), (Texts{"started 11", "dropped 11"}));
  }
  ui::set_key(KC_LCONTROL, 1);
  user.drag(pin(20), pin(30));
  user.drag(pin(20), {20, 20});
  EXPECT_EQ(events, (Texts{"destroyed 7", "created 1 11 3 30", "destroyed 7"}));
}

TEST_F(Nodes, PanningMovesTheGridInTheEditor) {
  user.drag({20, 20}, {50, 60}, ImGuiMouseButton_Right);
  EXPECT_EQ(position(1), (Point{50, 100}));
  EXPECT_EQ(position(1, ui::imnodes_get_node_editor_space_pos), (Point{80, 140}));
  EXPECT_EQ(position(1, ui::imnodes_get_node_screen_space_pos), (Point{88, 148}));

  user.click({348, 348});  // The middle of the minimap, which is that of node 2.
  EXPECT_NEAR(in(2, 28, 26).x, 200, 3);
  EXPECT_NEAR(in(2, 28, 26).y, 200, 3);
}

TEST_F(Nodes, OnlyTheFrontNodesWidgetsAnswer) {
  ui::imnodes_set_node_grid_space_pos(3, 70, 100);
  user.click(in(1, 10, 4));
  user.click(in(1, 40, 38));
  user.click(in(3, 42, 15));
  user.click(in(1, 40, 38));
  EXPECT_EQ(events, (Texts{"pressed 1", "pressed 3"}));
}

TEST_F(Nodes, SurviveWrongCallOrders) {
  user.show([] {
    ui::imnodes_end_node();
    ui::imnodes_pop_color_style();
    ui::imnodes_begin_input_attribute(1, 1);
    ui::imnodes_begin_node_editor();
    ui::imnodes_push_style_var(99, 1);
    for (const int node : {1, 1, 2}) {
      ui::imnodes_begin_node(node);
      ui::columns(2, true);
      ui::imnodes_begin_node_title_bar();
      ui::imnodes_begin_output_attribute(5, 1);
    }
    ui::imnodes_begin_node_editor();
  });
  user.show([this] { draw(); });
  user.click(body(2));
  EXPECT_TRUE(ui::imnodes_is_node_selected(2));
}

}  // namespace
