// What the mouse does in the node editor.

#include <algorithm>
#include <cmath>

#include "core/ui/widgets/node_editor.h"

namespace tvc::imgui {
namespace {

/// The straight pieces that stand for a link in tests for hits.
constexpr int kPieces = 32;
/// From further away than this, the distance to a link's bounding box will do.
constexpr float kFar = 64;

float distance(ImVec2 a, ImVec2 b) { return std::sqrt(ImLengthSqr(a - b)); }

/// What a click does to a selection: with Ctrl it toggles, and with Shift it adds. Returns whether it replaced it.
bool pick(std::set<int>& selection, int id) {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.KeyCtrl && selection.erase(id)) return false;
  const bool replace = !io.KeyCtrl && !io.KeyShift && !selection.contains(id);
  if (replace) selection.clear();
  selection.insert(id);
  return replace;
}

}  // namespace

NodeEditor::Curve::Curve(ImVec2 output, ImVec2 input) {
  const ImVec2 lead(0.35f * distance(output, input), 0);
  std::ranges::copy(std::array{output, output + lead, input - lead, input}, points);
}

ImVec2 NodeEditor::Curve::at(float t) const { return ImBezierCubicCalc(points[0], points[1], points[2], points[3], t); }

float NodeEditor::Curve::distance_to(ImVec2 point) const {
  ImRect bounds(points[0], points[0]);
  for (const ImVec2 corner : points) bounds.Add(corner);
  const float to_bounds = distance(point, ImClamp(point, bounds.Min, bounds.Max));
  if (to_bounds > kFar) return to_bounds;
  return distance(point, ImBezierCubicClosestPoint(points[0], points[1], points[2], points[3], point, kPieces));
}

bool NodeEditor::Curve::crosses(const ImRect& box) const {
  for (float piece = 0; piece < kPieces; ++piece) {
    const ImVec2 a = at(piece / kPieces), b = at((piece + 1) / kPieces);
    if (box.Overlaps({ImMin(a, b), ImMax(a, b)})) return true;
  }
  return false;
}

void NodeEditor::find_hovered() {
  const ImVec2 mouse = ImGui::GetMousePos();
  events_ = {};
  events_.editor_hovered =
      ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem | ImGuiHoveredFlags_ChildWindows);
  if (!events_.editor_hovered) return;
  if (minimap_ && (minimap_->hovered = minimap_->frame.Contains(mouse))) return;

  for (const int id : order_) {
    if (nodes_[id].rect.Contains(mouse)) events_.hovered_node = id;
  }
  float nearest = FLT_MAX;
  for (const auto& [id, pin] : pins_) {
    const float away = distance(pin.position, mouse);
    const bool covered = events_.hovered_node && nodes_[*events_.hovered_node].depth > nodes_[pin.node].depth;
    if (covered || away > std::min(nearest, pin.style[NodeStyle::kPinHoverRadius])) continue;
    nearest = away;
    events_.hovered_pin = id;
  }
  if (events_.hovered_pin || events_.hovered_node) return;
  for (const Link& link : links_) {
    const float away = curve_of(link).distance_to(mouse);
    if (away > std::min(nearest, link.style[NodeStyle::kLinkHoverDistance])) continue;
    nearest = away;
    events_.hovered_link = link.id;
  }
}

void NodeEditor::detach(const Link& link, int kept_pin) {
  events_.destroyed_link = link.id;
  gesture_ = Gesture::kLink;
  dragged_pin_ = kept_pin;
  detached_ = true;
}

void NodeEditor::start_gesture() {
  const ImGuiIO& io = ImGui::GetIO();
  const bool busy = GImGui->HoveredId || (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled);
  if (!events_.editor_hovered || busy) return;
  if (io.MouseClicked[ImGuiMouseButton_Right]) gesture_ = Gesture::kPan;
  if (!io.MouseClicked[ImGuiMouseButton_Left]) return;

  if (minimap_ && minimap_->hovered) {
    gesture_ = Gesture::kMinimap;
  } else if (const auto pin = events_.hovered_pin) {
    const auto link = std::ranges::find_if(links_, [&](const Link& l) { return l.input == pin || l.output == pin; });
    if (io.KeyCtrl && link != links_.end()) return detach(*link, link->input == pin ? link->output : link->input);
    gesture_ = Gesture::kLink;
    dragged_pin_ = *pin;
    detached_ = false;
    events_.started_pin = pin;
  } else if (const auto node = events_.hovered_node) {
    if (pick(selected_nodes, *node)) selected_links.clear();
    std::erase(order_, *node);
    order_.push_back(*node);
    gesture_ = Gesture::kMove;
  } else if (const auto link = events_.hovered_link) {
    if (pick(selected_links, *link)) selected_nodes.clear();
  } else {
    const bool adding = io.KeyCtrl || io.KeyShift;
    kept_nodes_ = adding ? selected_nodes : std::set<int>();
    kept_links_ = adding ? selected_links : std::set<int>();
    box_start_ = io.MousePos - origin_of(Space::kScreen);
    gesture_ = Gesture::kBox;
  }
}

void NodeEditor::continue_gesture() {
  const ImGuiIO& io = ImGui::GetIO();
  const ImGuiMouseButton button = gesture_ == Gesture::kPan ? ImGuiMouseButton_Right : ImGuiMouseButton_Left;
  const ImVec2 moved = io.MouseClicked[button] ? ImVec2() : io.MouseDelta;
  switch (gesture_) {
    case Gesture::kNone:
      break;
    case Gesture::kMove:
      for (const int id : selected_nodes) {
        if (nodes_[id].draggable) nodes_[id].position += moved;
      }
      break;
    case Gesture::kLink:
      if (!io.MouseDown[button]) finish_link();
      break;
    case Gesture::kBox:
      select_in_box();
      break;
    case Gesture::kPan:
      panning_ += moved;
      break;
    case Gesture::kMinimap:
      if (!minimap_) break;
      const ImVec2 from_center =
          ImClamp(io.MousePos, minimap_->frame.Min, minimap_->frame.Max) - minimap_->frame.GetCenter();
      panning_ = ImFloor(canvas_.GetSize() / 2 - minimap_->contents.GetCenter() - from_center / minimap_->scale);
      break;
  }
  if (!io.MouseDown[button]) gesture_ = Gesture::kNone;
}

bool NodeEditor::can_link(int from, int to) const {
  const Pin &a = pins_.at(from), &b = pins_.at(to);
  const auto joins_them = [&](const Link& link) {
    return std::minmax(link.output, link.input) == std::minmax(from, to);
  };
  return a.node != b.node && a.is_output != b.is_output && std::ranges::none_of(links_, joins_them);
}

void NodeEditor::finish_link() {
  if (!events_.hovered_pin || !can_link(dragged_pin_, *events_.hovered_pin)) {
    events_.dropped_pin = dragged_pin_;
    events_.dropped_was_detached = detached_;
    return;
  }
  int output = dragged_pin_, input = *events_.hovered_pin;
  if (!pins_.at(output).is_output) std::swap(output, input);
  events_.created = {pins_.at(output).node, output, pins_.at(input).node, input};
}

ImRect NodeEditor::selection_box() const {
  const ImVec2 start = box_start_ + origin_of(Space::kScreen), mouse = ImGui::GetMousePos();
  return {ImMin(start, mouse), ImMax(start, mouse)};
}

void NodeEditor::select_in_box() {
  const ImRect box = selection_box();
  selected_nodes = kept_nodes_;
  selected_links = kept_links_;
  for (const int id : order_) {
    if (box.Overlaps(nodes_[id].rect)) selected_nodes.insert(id);
  }
  for (const Link& link : links_) {
    if (curve_of(link).crosses(box)) selected_links.insert(link.id);
  }
}

}  // namespace tvc::imgui
