// The kinds of item that a plot draws.

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "core/math/vec.h"
#include "core/runtime/text.h"
#include "core/ui/widgets/plot.h"

namespace tvc::plot {
namespace {

bool is_finite(ImVec2 point) { return std::isfinite(point.x) && std::isfinite(point.y); }

/// Calls `join(a, b)` for the neighbours that a line connects.
template <typename Join>
void for_each_segment(const Series& points, int flags, Join join) {
  std::optional<ImVec2> previous;
  const size_t count = points.count + (flags & kLoop && points.count > 2);
  for (size_t i = 0; i < count; ++i) {
    const ImVec2 point = points[i % points.count];
    if (flags & kSegments && i % 2 == 0) previous.reset();
    if (is_finite(point)) {
      if (previous) join(*previous, point);
      previous = point;
    } else if (!(flags & kSkipNaN)) {
      previous.reset();
    }
  }
}

}  // namespace

/// Draws one item: enters it in the legend, settles its colours and keeps it inside the plot's area.
class Plot::Painter {
 public:
  Painter(Plot& plot, const char* label, const ItemStyle& style, int flags = 0)
      : plot_(plot), style_(style), fits_(!(flags & kNoFit)) {
    plot.finish_setup();
    Entry& entry = plot.entry(label);
    const ImVec4 automatic = plot.style_->item_color(entry.color_index);
    line_ = style.line.value_or(automatic);
    fill_ = style.fill.value_or(line_);
    entry_ = &entry;
    entry.color = ImGui::GetColorU32(line_);
    entry.used = true;
    entry.listed = !(flags & kNotInLegend) && !entry.name().empty();
    list.PushClipRect(plot.area_.Min, plot.area_.Max, true);
  }
  ~Painter() { list.PopClipRect(); }

  bool shown() const { return entry_->shown; }
  ImU32 line_color() const { return ImGui::GetColorU32(line_); }
  ImU32 fill_color() const { return ImGui::GetColorU32(fill_ * ImVec4(1, 1, 1, style_.fill_alpha)); }
  void list_by_fill_color() { entry_->color = ImGui::GetColorU32(fill_); }
  float emphasis() const { return entry_->highlighted ? 2 : 1; }

  /// Has the axes that are being fitted take in a point.
  void include(ImVec2 point) {
    for (const int index : {kX1, kY1}) {
      Axis &axis = plot_.axes_[index], &other = plot_.axes_[index == kX1 ? kY1 : kX1];
      if (!fits_ || !(plot_.rulers_[index].fit_due || axis.has(kAutoFit))) continue;
      if (!axis.has(kRangeFit) || other.contains(point[index == kX1])) axis.include(point[index == kY1]);
    }
  }

  void include(const Series& points) {
    for (size_t i = 0; i < points.count; ++i) include(points[i]);
  }

  bool in_view(ImVec2 a, ImVec2 b, float margin) const {
    return plot_.area_.Overlaps({ImMin(a, b) - ImVec2(margin, margin), ImMax(a, b) + ImVec2(margin, margin)});
  }

  void stroke(const Series& points, int flags) {
    const float weight = style_.weight * emphasis();
    const ImU32 color = line_color();
    for_each_segment(points, flags, [&](ImVec2 from, ImVec2 to) {
      const ImVec2 a = plot_.to_pixels(from), b = plot_.to_pixels(to);
      if (weight > 0 && in_view(a, b, weight)) list.AddLine(a, b, color, weight);
    });
  }

  void shade(const Series& points, int flags) {
    include({points[0].x, 0});
    const float base = plot_.y().to_pixel(0);
    const ImU32 color = fill_color();
    // Smoothed edges would show as seams between the pieces.
    const ImDrawListFlags smoothing = std::exchange(list.Flags, list.Flags & ~ImDrawListFlags_AntiAliasedFill);
    for_each_segment(points, flags, [&](ImVec2 from, ImVec2 to) {
      const ImVec2 a = plot_.to_pixels(from), b = plot_.to_pixels(to);
      if (!in_view({a.x, plot_.area_.Min.y}, {b.x, plot_.area_.Max.y}, 0)) return;
      if ((a.y < base) == (b.y < base)) return list.AddQuadFilled(a, b, {b.x, base}, {a.x, base}, color);
      const ImVec2 crossing = ImLerp(a, b, (base - a.y) / (b.y - a.y));
      list.AddTriangleFilled(a, crossing, {a.x, base}, color);
      list.AddTriangleFilled(b, crossing, {b.x, base}, color);
    });
    list.Flags = smoothing;
  }

  void mark(const Series& points, int marker) {
    if (marker == kAutoMarker) marker = entry_->color_index % kMarkerCount;
    if (marker < 0 || marker >= kMarkerCount) return;
    const ImU32 outline = ImGui::GetColorU32(style_.marker_line.value_or(line_));
    const ImU32 fill = style_.marker_fill ? ImGui::GetColorU32(*style_.marker_fill) : fill_color();
    const float size = style_.marker_size * std::sqrt(emphasis());
    for (size_t i = 0; i < points.count; ++i) {
      const ImVec2 center = plot_.to_pixels(points[i]);
      if (is_finite(points[i]) && in_view(center, center, size)) draw_marker(list, marker, center, size, outline, fill);
    }
  }

  ImDrawList& list = *ImGui::GetWindowDrawList();

 private:
  Plot& plot_;
  const ItemStyle& style_;
  const bool fits_;
  Entry* entry_;
  ImVec4 line_, fill_;
};

void Plot::line(const char* label, const Series& points, const ItemStyle& style, int flags) {
  Painter painter(*this, label, style, flags);
  if (!painter.shown() || points.count == 0) return;
  painter.include(points);
  if (flags & kShadedLine) painter.shade(points, flags);
  painter.stroke(points, flags);
  painter.mark(points, style.marker);
}

void Plot::scatter(const char* label, const Series& points, const ItemStyle& style) {
  Painter painter(*this, label, style);
  if (!painter.shown()) return;
  painter.include(points);
  painter.mark(points, style.marker == kNoMarker ? kCircle : style.marker);
}

void Plot::shaded(const char* label, const Series& points, const ItemStyle& style) {
  Painter painter(*this, label, style);
  painter.list_by_fill_color();
  if (!painter.shown() || points.count == 0) return;
  painter.include(points);
  painter.shade(points, 0);
}

void Plot::bars(const char* label, const Series& points, const ItemStyle& style, double width, bool vertical) {
  Painter painter(*this, label, style);
  painter.list_by_fill_color();
  for (size_t i = 0; painter.shown() && i < points.count; ++i) {
    ImVec2 foot = points[i], head = foot;
    foot[vertical] = 0;
    foot[!vertical] -= width / 2;
    head[!vertical] += width / 2;
    if (!is_finite(foot) || !is_finite(head)) continue;
    painter.include(foot);
    painter.include(head);
    const ImVec2 a = to_pixels(foot), b = to_pixels(head), low = ImMin(a, b), high = ImMax(a, b);
    if (!painter.in_view(a, b, 0)) continue;
    painter.list.AddRectFilled(low, high, painter.fill_color());
    if (style.weight > 0)
      painter.list.AddRect(low, high, painter.line_color(), 0, ImDrawFlags_None, style.weight * painter.emphasis());
  }
}

void Plot::pie(std::span<const Slice> slices, ImVec2 center, float radius, const char* format, float degrees,
               float alpha) {
  constexpr int kSegmentsInATurn = 96;
  const auto size_of = [](const Slice& slice) { return std::isfinite(slice.value) ? std::max(0.0f, slice.value) : 0; };
  const auto at = [&](float angle, float reach) {
    return to_pixels(center + ImVec2(std::cos(angle), std::sin(angle)) * radius * reach);
  };
  double total = 0;
  for (const Slice& slice : slices) total += size_of(slice);

  const ItemStyle style{.fill_alpha = alpha};
  float stop = degrees * kRadiansPerDegree;
  for (const Slice& slice : slices) {
    const float share = size_of(slice) / std::max(1.0, total), start = std::exchange(stop, stop + 2 * kPi * share);
    Painter painter(*this, slice.label.c_str(), style);
    painter.include(center - ImVec2(radius, radius));
    painter.include(center + ImVec2(radius, radius));
    if (!painter.shown() || share == 0) continue;

    ImDrawList& list = painter.list;
    const int segments = std::ceil(share * kSegmentsInATurn);
    const auto trace = [&] {
      list.PathLineTo(to_pixels(center));
      for (int i = 0; i <= segments; ++i) list.PathLineTo(at(ImLerp(start, stop, float(i) / segments), 1));
    };
    // Without smoothing this is a fan around the centre, which also suits a slice of more than half a turn.
    const ImDrawListFlags smoothing = std::exchange(list.Flags, list.Flags & ~ImDrawListFlags_AntiAliasedFill);
    trace();
    list.PathFillConvex(painter.fill_color());
    list.Flags = smoothing;
    trace();
    list.PathStroke(painter.line_color(), ImDrawFlags_Closed, painter.emphasis());

    const std::string value = utils::format(format, slice.value);
    const ImVec4 under = ImColor(painter.line_color());
    const bool bright = 0.3f * under.x + 0.59f * under.y + 0.11f * under.z > 0.5f;
    list.AddText(ImFloor(at((start + stop) / 2, 0.6f) - ImGui::CalcTextSize(value.c_str()) / 2),
                 bright ? IM_COL32_BLACK : IM_COL32_WHITE, value.c_str());
  }
}

void Plot::text(const char* text, ImVec2 point, ImVec2 pixel_offset) {
  finish_setup();
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.PushClipRect(area_.Min, area_.Max, true);
  list.AddText(ImFloor(to_pixels(point) + pixel_offset - ImGui::CalcTextSize(text) / 2), style_->packed(kInlayText),
               text);
  list.PopClipRect();
}

}  // namespace tvc::plot
