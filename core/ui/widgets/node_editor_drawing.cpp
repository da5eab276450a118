// How the node editor looks.

#include <algorithm>
#include <cmath>

#include "core/ui/widgets/node_editor.h"

namespace tvc::imgui {
namespace {

using Style = NodeStyle;

constexpr float kFinestGrid = 4;
constexpr int kMaxLinkSegments = 128;

/// A pin's shape is twice one of these, plus 1 when it is filled.
enum Outline { kCircle, kTriangle, kQuad };
/// The bits of a minimap's corner.
enum Corner { kRight = 1, kTop = 2 };

/// The place in a run of plain, hovered and selected colours.
int state(bool hovered, bool selected) { return selected ? 2 : hovered; }

}  // namespace

void NodeEditor::Curve::draw(ImDrawList& list, const NodeStyle& style, ImU32 color) const {
  const float wanted = std::sqrt(ImLengthSqr(points[3] - points[0])) * style[Style::kLinkSegmentsPerLength];
  list.AddBezierCubic(points[0], points[1], points[2], points[3], color, style[Style::kLinkThickness],
                      static_cast<int>(bounded(wanted, 1, kMaxLinkSegments)));
}

void NodeEditor::draw_grid() const {
  const float spacing = std::max(style[Style::kGridSpacing], kFinestGrid);
  const ImVec2 origin = origin_of(Space::kScreen);
  const ImRect& seen = window_->ClipRect;
  const auto color = [this](float line) { return style.color(line == 0 ? Style::kGridLinePrimary : Style::kGridLine); };
  for (int i = 0; i <= seen.GetWidth() / spacing; ++i) {
    const float line = std::ceil((seen.Min.x - origin.x) / spacing) + i, x = std::floor(origin.x + line * spacing);
    window_->DrawList->AddRectFilled({x, seen.Min.y}, {x + 1, seen.Max.y}, color(line));
  }
  for (int i = 0; i <= seen.GetHeight() / spacing; ++i) {
    const float line = std::ceil((seen.Min.y - origin.y) / spacing) + i, y = std::floor(origin.y + line * spacing);
    window_->DrawList->AddRectFilled({seen.Min.x, y}, {seen.Max.x, y + 1}, color(line));
  }
}

void NodeEditor::draw_node() const {
  const ImRect& rect = nodes_.at(*node_).rect;
  if (!rect.Overlaps(canvas_)) return;
  ImDrawList& list = *window_->DrawList;
  const int step = state(events_.hovered_node == node_, selected_nodes.contains(*node_));
  const float rounding = node_style_[Style::kCornerRounding], border = node_style_[Style::kBorderThickness];
  list.AddRectFilled(rect.Min, rect.Max, node_style_.color(Style::kNode, step), rounding);
  if (title_bottom_) {
    list.AddRectFilled(rect.Min, {rect.Max.x, *title_bottom_}, node_style_.color(Style::kTitleBar, step), rounding,
                       ImDrawFlags_RoundCornersTop);
  }
  if (border > 0) list.AddRect(rect.Min, rect.Max, node_style_.color(Style::kNodeOutline), rounding, 0, border);
}

void NodeEditor::draw_pin(int id) const {
  const Pin& pin = pins_.at(id);
  ImDrawList& list = *window_->DrawList;
  const ImVec2 at = pin.position;
  if (pin.shape / 2 == kTriangle) {
    const float side = pin.style[Style::kPinTriangleSide];
    for (const ImVec2 corner : {ImVec2(-0.29f, -0.5f), ImVec2(0.58f, 0), ImVec2(-0.29f, 0.5f)})
      list.PathLineTo(at + corner * side);
  } else if (pin.shape / 2 == kQuad) {
    const ImVec2 half = ImVec2(0.5f, 0.5f) * pin.style[Style::kPinQuadSide];
    list.PathRect(at - half, at + half);
  } else {
    list.PathArcToFast(at, pin.style[Style::kPinCircleRadius], 0, 11);
  }
  const ImU32 color = pin.style.color(Style::kPin, events_.hovered_pin == id);
  pin.shape % 2 ? list.PathFillConvex(color)
                : list.PathStroke(color, ImDrawFlags_Closed, pin.style[Style::kPinLineThickness]);
}

void NodeEditor::draw_links() const {
  for (const Link& link : links_) {
    const int step = state(events_.hovered_link == link.id, selected_links.contains(link.id));
    curve_of(link).draw(*window_->DrawList, link.style, link.style.color(Style::kLink, step));
  }
}

void NodeEditor::draw_gesture() const {
  ImDrawList& list = *window_->DrawList;
  if (gesture_ == Gesture::kBox) {
    const ImRect box = selection_box();
    list.AddRectFilled(box.Min, box.Max, style.color(Style::kBox));
    list.AddRect(box.Min, box.Max, style.color(Style::kBoxOutline));
  } else if (gesture_ == Gesture::kLink) {
    const Pin& pin = pins_.at(dragged_pin_);
    const bool snaps = events_.hovered_pin && can_link(dragged_pin_, *events_.hovered_pin);
    const ImVec2 end = snaps ? pins_.at(*events_.hovered_pin).position : ImGui::GetMousePos();
    (pin.is_output ? Curve(pin.position, end) : Curve(end, pin.position))
        .draw(list, style, style.color(Style::kLink, snaps));
  }
}

void NodeEditor::lay_out_minimap() {
  if (order_.empty()) minimap_.reset();
  if (!minimap_) return;
  Minimap& map = *minimap_;
  map.contents = nodes_[order_.front()].rect;
  for (const int id : order_) map.contents.Add(nodes_[id].rect);
  map.contents.Translate(ImVec2() - origin_of(Space::kScreen));

  const float padding = map.style[Style::kMapPadding], offset = map.style[Style::kMapOffset];
  const ImVec2 size = ImFloor(canvas_.GetSize() * map.fraction);
  const ImVec2 fit = ImMax(size - ImVec2(2, 2) * padding, ImVec2(1, 1)) / ImMax(map.contents.GetSize(), ImVec2(1, 1));
  map.scale = std::min(fit.x, fit.y);
  const ImVec2 corner(map.corner & kRight ? canvas_.Max.x - offset - size.x : canvas_.Min.x + offset,
                      map.corner & kTop ? canvas_.Min.y + offset : canvas_.Max.y - offset - size.y);
  map.frame = {corner, corner + size};
}

void NodeEditor::draw_minimap() const {
  if (!minimap_) return;
  const Minimap& map = *minimap_;
  ImDrawList& list = *window_->DrawList;
  const auto shrunk = [&](ImVec2 on_screen) {
    return map.frame.GetCenter() + (on_screen - origin_of(Space::kScreen) - map.contents.GetCenter()) * map.scale;
  };
  const auto box = [&](const ImRect& rect, ImU32 fill, ImU32 outline) {
    list.AddRectFilled(rect.Min, rect.Max, fill);
    list.AddRect(rect.Min, rect.Max, outline);
  };

  box(map.frame, map.style.color(Style::kMap, map.hovered), map.style.color(Style::kMapOutline, map.hovered));
  list.PushClipRect(map.frame.Min, map.frame.Max, true);
  for (const Link& link : links_) {
    list.AddLine(shrunk(pins_.at(link.output).position), shrunk(pins_.at(link.input).position),
                 map.style.color(Style::kMapLink, selected_links.contains(link.id)));
  }
  for (const int id : order_) {
    const ImRect rect(shrunk(nodes_.at(id).rect.Min), shrunk(nodes_.at(id).rect.Max));
    const int step = state(map.hovered && rect.Contains(ImGui::GetMousePos()), selected_nodes.contains(id));
    box(rect, map.style.color(Style::kMapNode, step), map.style.color(Style::kMapNodeOutline));
  }
  box({shrunk(canvas_.Min), shrunk(canvas_.Max)}, map.style.color(Style::kMapCanvas),
      map.style.color(Style::kMapCanvasOutline));
  list.PopClipRect();
}

}  // namespace tvc::imgui
