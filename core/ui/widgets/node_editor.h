#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/ui/internal.h"
#include "core/ui/widgets/node_style.h"

namespace tvc::imgui {

/// A graph that its caller describes anew in every frame. The editor keeps only the nodes' places, the selection and
/// what the mouse is doing. The caller sees to it that begins and ends pair up.
class NodeEditor {
 public:
  /// What the origin of a position is: the screen's corner, the editor's, or that of the grid, which can be panned.
  enum class Space { kScreen, kEditor, kGrid };

  struct NewLink {
    int output_node, output_pin, input_node, input_pin;
  };

  /// What the last `end` found. The pins are those at which a drag began.
  struct Events {
    bool editor_hovered = false;
    std::optional<int> hovered_node, hovered_link, hovered_pin;
    std::optional<int> started_pin, dropped_pin, destroyed_link;
    bool dropped_was_detached = false;
    std::optional<NewLink> created;
  };

  NodeStyle style;
  std::set<int> selected_nodes, selected_links;

  void begin();
  void end();
  void begin_node(int id);
  void end_node();
  void begin_title_bar();
  void end_title_bar();
  void begin_attribute(int id, bool is_output, int shape);
  void end_attribute();
  void add_link(int id, int from_pin, int to_pin);
  void add_minimap(float fraction, int corner);

  bool is_open() const { return window_; }
  /// Whether a node is open in the current window, and none of its parts is.
  bool is_directly_in_node() const { return node_ && !in_part_ && GImGui->CurrentWindow == window_; }
  /// Whether it has been described since `begin`.
  bool has_node(int id) const;
  bool has_pin(int id) const { return pins_.contains(id); }

  void set_position(int node, Space space, ImVec2 position) { nodes_[node].position = position - origin_of(space); }
  std::optional<ImVec2> position(int node, Space space) const;
  void set_draggable(int node, bool draggable) { nodes_[node].draggable = draggable; }
  const Events& events() const { return events_; }

 private:
  struct Node {
    ImVec2 position;  ///< On the grid.
    ImRect rect;      ///< On the screen.
    bool draggable = true;
    int depth = -1;  ///< Its place in `order_`.
    int pass = -1;   ///< In which it was last described.
  };

  struct Pin {
    int node;
    bool is_output;
    int shape;
    NodeStyle style;
    ImVec2 position;
  };

  /// Runs from an output to an input.
  struct Curve {
    ImVec2 points[4];
    Curve(ImVec2 output, ImVec2 input);
    ImVec2 at(float t) const;
    float distance_to(ImVec2 point) const;
    bool crosses(const ImRect& box) const;
    void draw(ImDrawList& list, const NodeStyle& style, ImU32 color) const;
  };

  struct Link {
    int id, output, input;
    NodeStyle style;
  };

  /// A picture of the whole graph in a corner.
  struct Minimap {
    float fraction;
    int corner;
    NodeStyle style;
    ImRect frame{};
    ImRect contents{};  ///< On the grid.
    float scale = 1;
    bool hovered = false;
  };

  enum class Gesture { kNone, kMove, kLink, kBox, kPan, kMinimap };

  /// Where the grid's origin is in a space.
  ImVec2 origin_of(Space space) const;
  Curve curve_of(const Link& link) const { return {pins_.at(link.output).position, pins_.at(link.input).position}; }
  void settle_graph();

  // node_editor_mouse.cpp
  void find_hovered();
  void start_gesture();
  void detach(const Link& link, int kept_pin);
  void continue_gesture();
  void finish_link();
  bool can_link(int from, int to) const;
  ImRect selection_box() const;
  void select_in_box();

  // node_editor_drawing.cpp
  void draw_grid() const;
  void draw_node() const;
  void draw_pin(int id) const;
  void draw_links() const;
  void draw_gesture() const;
  void lay_out_minimap();
  void draw_minimap() const;

  std::map<int, Node> nodes_;
  std::vector<int> order_;  ///< The nodes in use, from back to front.
  ImRect canvas_;
  ImVec2 panning_;
  Events events_;

  // Between `begin` and `end`.
  int pass_ = 0;
  ImGuiWindow* window_ = nullptr;
  ImDrawListSplitter layers_;  ///< The grid and the links; then for each node its background and its contents.
  std::map<int, Pin> pins_;
  std::vector<Link> links_;
  std::optional<Minimap> minimap_;
  int known_nodes_ = 0;

  // Between `begin_node` and `end_node`.
  std::optional<int> node_;
  NodeStyle node_style_;
  int node_layer_ = 0;
  std::optional<float> title_bottom_;
  std::vector<int> node_pins_;
  bool in_part_ = false;
  bool hides_mouse_ = false;

  Gesture gesture_ = Gesture::kNone;
  int dragged_pin_ = 0;
  bool detached_ = false;
  ImVec2 box_start_;                       ///< On the grid.
  std::set<int> kept_nodes_, kept_links_;  ///< What a box adds to.
};

}  // namespace tvc::imgui
