#include "core/ui/widgets/node_editor.h"

#include <algorithm>
#include <utility>

namespace tvc::imgui {
namespace {

/// In font sizes. A widget's usual width depends on its window's, which says nothing about a node.
constexpr float kItemWidth = 8;

/// Columns split the draw list too, and cannot take turns at it with the editor.
void end_columns() {
  if (GImGui->CurrentWindow->DC.CurrentColumns) ImGui::EndColumns();
}

}  // namespace

ImVec2 NodeEditor::origin_of(Space space) const {
  return space == Space::kGrid ? ImVec2() : space == Space::kEditor ? panning_ : panning_ + canvas_.Min;
}

std::optional<ImVec2> NodeEditor::position(int node, Space space) const {
  const auto found = nodes_.find(node);
  if (found == nodes_.end()) return std::nullopt;
  return found->second.position + origin_of(space);
}

bool NodeEditor::has_node(int id) const {
  const auto found = nodes_.find(id);
  return found != nodes_.end() && found->second.pass == pass_;
}

void NodeEditor::begin() {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, style.colors[NodeStyle::kGridBackground]);
  ImGui::BeginChild("node_editor", {}, false,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove);
  ImGui::PopStyleColor();
  window_ = GImGui->CurrentWindow;
  window_->DC.ItemWidth = window_->ItemWidthDefault = kItemWidth * ImGui::GetFontSize();
  canvas_ = window_->Rect();
  ++pass_;
  pins_.clear();
  links_.clear();
  minimap_.reset();

  // Nodes that are new in this frame share one more pair of layers, in front.
  known_nodes_ = order_.size();
  for (int depth = 0; depth < known_nodes_; ++depth) nodes_[order_[depth]].depth = depth;
  layers_.Split(window_->DrawList, 1 + 2 * (known_nodes_ + 1));
  draw_grid();
}

void NodeEditor::end() {
  end_columns();
  if (window_->SkipItems) {
    events_ = {};
    gesture_ = Gesture::kNone;
    layers_.Merge(window_->DrawList);
  } else {
    settle_graph();
    lay_out_minimap();
    find_hovered();
    if (gesture_ == Gesture::kNone) start_gesture();
    draw_links();
    layers_.Merge(window_->DrawList);
    draw_gesture();
    draw_minimap();
    continue_gesture();
  }
  // Nodes lie anywhere, and must not give the window something to scroll to.
  window_->DC.CursorMaxPos = window_->DC.CursorStartPos;
  window_ = nullptr;
  ImGui::EndChild();
}

/// Drops what was not described in this pass, and turns all links to run from their output.
void NodeEditor::settle_graph() {
  const auto is_gone = [this](int id) { return !has_node(id); };
  for (const int id : order_) {
    if (is_gone(id)) nodes_[id].depth = -1;
  }
  std::erase_if(order_, is_gone);
  std::erase_if(selected_nodes, is_gone);

  std::erase_if(links_, [this](const Link& link) { return !has_pin(link.output) || !has_pin(link.input); });
  for (Link& link : links_) {
    if (!pins_.at(link.output).is_output) std::swap(link.output, link.input);
  }
  std::erase_if(selected_links, [this](int id) { return std::ranges::find(links_, id, &Link::id) == links_.end(); });
  if (gesture_ == Gesture::kLink && !has_pin(dragged_pin_)) gesture_ = Gesture::kNone;
}

void NodeEditor::begin_node(int id) {
  end_columns();
  Node& node = nodes_[id];
  node.pass = pass_;
  if (node.depth < 0) {
    node.depth = known_nodes_;
    order_.push_back(id);
  }
  node_ = id;
  node_style_ = style;
  node_layer_ = 1 + 2 * node.depth;
  title_bottom_.reset();
  node_pins_.clear();

  // The widgets of a node must not answer the mouse through another that covers them.
  hides_mouse_ = GImGui->HoveredWindow == window_ && events_.hovered_node != id;
  if (hides_mouse_) GImGui->HoveredWindow = nullptr;

  layers_.SetCurrentChannel(window_->DrawList, node_layer_ + 1);
  node.rect.Min = ImFloor(node.position + origin_of(Space::kScreen));
  ImGui::SetCursorScreenPos(node.rect.Min + ImVec2(1, 1) * style[NodeStyle::kPadding]);
  ImGui::PushID(id);
  ImGui::BeginGroup();
}

void NodeEditor::end_node() {
  end_columns();
  ImGui::EndGroup();
  ImGui::PopID();
  if (hides_mouse_) GImGui->HoveredWindow = window_;

  ImRect& rect = nodes_[*node_].rect;
  rect.Max = ImGui::GetItemRectMax() + ImVec2(1, 1) * node_style_[NodeStyle::kPadding];
  layers_.SetCurrentChannel(window_->DrawList, node_layer_);
  draw_node();
  for (const int id : node_pins_) {
    Pin& pin = pins_.at(id);
    const float offset = pin.style[NodeStyle::kPinOffset];
    pin.position.x = pin.is_output ? rect.Max.x + offset : rect.Min.x - offset;
    draw_pin(id);
  }
  layers_.SetCurrentChannel(window_->DrawList, 0);
  node_.reset();
}

void NodeEditor::begin_title_bar() {
  in_part_ = true;
  ImGui::BeginGroup();
}

void NodeEditor::end_title_bar() {
  in_part_ = false;
  ImGui::EndGroup();
  const float padding = node_style_[NodeStyle::kPadding];
  title_bottom_ = ImGui::GetItemRectMax().y + padding;
  ImGui::SetCursorScreenPos({ImGui::GetItemRectMin().x, *title_bottom_ + padding});
}

void NodeEditor::begin_attribute(int id, bool is_output, int shape) {
  in_part_ = true;
  pins_[id] = {*node_, is_output, shape, style, {}};
  node_pins_.push_back(id);
  ImGui::BeginGroup();
  ImGui::PushID(id);
}

void NodeEditor::end_attribute() {
  in_part_ = false;
  ImGui::PopID();
  ImGui::EndGroup();
  pins_.at(node_pins_.back()).position.y = GImGui->LastItemData.Rect.GetCenter().y;
}

void NodeEditor::add_link(int id, int from_pin, int to_pin) { links_.push_back({id, from_pin, to_pin, style}); }
void NodeEditor::add_minimap(float fraction, int corner) { minimap_ = Minimap{fraction, corner, style}; }

}  // namespace tvc::imgui
