// A plot's frame: its layout, the mouse, the axes and the legend.

#include "core/ui/widgets/plot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tvc::plot {
namespace {

/// Between major ticks, in font sizes.
constexpr float kXTickSpacing = 7, kYTickSpacing = 3.5f;
constexpr float kSmallestBox = 4;

/// The component of a point that an axis maps: 0 for x, 1 for y.
int direction(int axis) { return axis >= kY1; }

ImVec2 measure(std::string_view text) { return ImGui::CalcTextSize(text.data(), text.data() + text.size()); }

void print(ImVec2 corner, ImU32 color, std::string_view text) {
  ImGui::GetWindowDrawList()->AddText(ImFloor(corner), color, text.data(), text.data() + text.size());
}

/// Prints text that reads upwards, centred on a point.
void print_upright(ImVec2 center, ImU32 color, std::string_view text) {
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const int first = list.VtxBuffer.Size;
  center = ImFloor(center);
  const ImVec2 corner = center - ImFloor(measure(text) / 2);
  const ImVec4 unclipped(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
  ImGui::GetFont()->RenderText(&list, ImGui::GetFontSize(), corner, color, unclipped, text.data(),
                               text.data() + text.size());
  for (int i = first; i < list.VtxBuffer.Size; ++i)
    list.VtxBuffer[i].pos = center + ImRotate(list.VtxBuffer[i].pos - center, 0, -1);
}

/// Where something of `size` goes within `outer`.
ImRect locate(ImRect outer, ImVec2 size, int location, ImVec2 padding) {
  const auto side = [location](Location low, Location high) {
    return 0.5f * (1 - bool(location & low) + bool(location & high));
  };
  const ImVec2 corner = ImFloor(
      ImLerp(outer.Min + padding, outer.Max - padding - size, ImVec2(side(kWest, kEast), side(kNorth, kSouth))));
  return {corner, corner + size};
}

/// Cuts a strip off one side of `room`, along x (0) or y (1).
ImRect cut(ImRect& room, int along, bool high_side, float thickness) {
  ImRect strip = room;
  if (high_side) {
    strip.Min[along] = room.Max[along] -= thickness;
  } else {
    strip.Max[along] = room.Min[along] += thickness;
  }
  return strip;
}

/// Whether an axis' labels are below or to the right of the plot.
bool on_high_side(const Axis& axis, int index) { return axis.has(kOpposite) == direction(index); }

bool has_label(const Axis& axis) { return !axis.has(kNoLabel) && !axis.setup.label.empty(); }

/// A line across `box` at a pixel of x (0) or y (1).
void line_across(ImRect box, int along, float pixel, ImU32 color, float width) {
  box.Min[along] = std::floor(pixel);
  box.Max[along] = box.Min[along] + width;
  ImGui::GetWindowDrawList()->AddRectFilled(box.Min, box.Max, color);
}

}  // namespace

bool Plot::begin(ImGuiID id, std::string_view title, ImVec2 size, int flags, const Style& style) {
  ImGuiWindow& window = *ImGui::GetCurrentWindow();
  hovered_ = dragged_ = false;
  if (window.SkipItems) return false;
  size = ImMax(ImGui::CalcItemSize(size, style[kDefaultSize].x, style[kDefaultSize].y), style[kMinSize]);
  frame_ = {window.DC.CursorPos, window.DC.CursorPos + size};
  ImGui::ItemSize(frame_);
  if (!ImGui::ItemAdd(frame_, id)) return false;

  id_ = id;
  flags_ = flags;
  style_ = &style;
  title_ = flags & kNoTitle ? "" : title.substr(0, title.find("##"));
  legend = {kNorth | kWest};
  mouse_text = {kSouth | kEast};
  navigable = in_setup_ = true;
  for (int i = 0; i < kAxisCount; ++i) {
    axes_[i].setup = {.enabled = i == kX1 || i == kY1};
    rulers_[i].held = false;
  }
  return true;
}

void Plot::set_limits(int index, double from, double to, bool always) {
  Ruler& ruler = rulers_[index];
  if (!always && !ruler.new_axis) return;
  axes_[index].set_range(from, to);
  ruler.fit_due = false;
  ruler.held = always;
}

void Plot::finish_setup() {
  if (!std::exchange(in_setup_, false)) return;
  for (int i = 0; i < kAxisCount; ++i) {
    Axis& axis = axes_[i];
    axis.set_range(axis.min(), axis.max());  // The scale may have changed.
    if (rulers_[i].held) axis.setup.flags |= kLockMin | kLockMax;
    if (std::exchange(rulers_[i].new_axis, false) && axis.has(kNoInitialFit)) rulers_[i].fit_due = false;
  }
  follow_mouse();
  if (flags_ & kEqualAxes) keep_axes_equal();
  lay_out();

  ImDrawList& list = *ImGui::GetWindowDrawList();
  if (!(flags_ & kNoFrame))
    ImGui::RenderFrame(frame_.Min, frame_.Max, style_->packed(kFrameBg), true, ImGui::GetStyle().FrameRounding);
  list.PushClipRect(frame_.Min, frame_.Max, true);
  list.AddRectFilled(area_.Min, area_.Max, style_->packed(kPlotBg));
  print({area_.GetCenter().x - measure(title_).x / 2, frame_.Min.y + (*style_)[kPlotPadding].y},
        style_->packed(kTitleText), title_);
  draw_grid(false);
  for (int i = 0; i < kAxisCount; ++i) draw_ruler(i);
  list.PopClipRect();
  for (Entry& entry : entries_) entry.used = entry.listed = false;
}

void Plot::lay_out() {
  const float font = ImGui::GetFontSize();
  const ImVec2 gap = (*style_)[kLabelPadding];
  ImRect room = frame_;
  room.Expand((*style_)[kPlotPadding] * -1);
  if (!title_.empty()) cut(room, 1, false, font + gap.y);
  if (legend.flags & kOutside && legend.location != 0) {
    const ImVec2 size = legend_size();
    const bool beside =
        legend.location & (kWest | kEast) && !(legend.flags & kHorizontal && legend.location & (kNorth | kSouth));
    legend_box_ = locate(room, size, legend.location, {});
    cut(room, !beside, legend.location & (beside ? kEast : kSouth), size[!beside] + (*style_)[kLegendPadding][!beside]);
  }
  // The x axes come first: what they leave decides the y axes' ticks, and those how wide the y axes are.
  for (int i : {2, 1, 0, 5, 4, 3}) {
    Axis& axis = axes_[i];
    if (!axis.setup.enabled) continue;
    const int across = !direction(i);
    float labels = font;
    if (direction(i)) {
      axis.place(room.Max.y, room.Min.y);
      rulers_[i].ticks = axis.ticks(kYTickSpacing * font);
      labels = 0;
      for (const Tick& tick : rulers_[i].ticks) labels = std::max(labels, measure(tick.label).x);
    }
    const float thickness =
        (axis.has(kNoTickLabels) ? 0 : labels + gap[across]) + (has_label(axis) ? font + gap[across] : 0);
    rulers_[i].band = cut(room, across, on_high_side(axis, i), thickness);
  }
  area_ = {room.Min, ImMax(room.Max, room.Min + ImVec2(1, 1))};
  for (int i = 0; i < kAxisCount; ++i) {
    const int along = direction(i);
    rulers_[i].band.Min[along] = area_.Min[along];
    rulers_[i].band.Max[along] = area_.Max[along];
    if (along || !axes_[i].setup.enabled) continue;
    axes_[i].place(area_.Min.x, area_.Max.x);
    rulers_[i].ticks = axes_[i].ticks(kXTickSpacing * font);
  }
}

// The user acts on what is on the screen, which is the previous frame's layout.
void Plot::follow_mouse() {
  const ImGuiIO& io = ImGui::GetIO();
  bool over_frame = false, held = false;
  if (flags_ & kNoInputs ||
      (!navigable && flags_ & kNoBoxSelect && !area_.Contains(io.MousePos) && GImGui->ActiveId != id_)) {
    over_frame = ImGui::ItemHoverable(frame_, id_);
  } else {
    ImGui::ButtonBehavior(frame_, id_, &over_frame, &held,
                          ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
  }
  legend_hovered_ = over_frame && legend_box_.Contains(io.MousePos);
  hovered_ = over_frame && area_.Contains(io.MousePos);
  dragged_ =
      held && io.MouseDown[ImGuiMouseButton_Left] && !legend_box_.Contains(io.MouseClickedPos[ImGuiMouseButton_Left]);
  if (flags_ & kNoInputs) return;

  if (navigable && (over_frame || dragged_)) {
    if (over_frame) GImGui->HoveredIdUsingMouseWheel = true;
    for (int i = 0; i < kAxisCount; ++i) steer_axis(i);
  }
  if (hovered_ && !(flags_ & kNoBoxSelect) && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) box_start_ = io.MousePos;
  if (!box_start_ || io.MouseDown[ImGuiMouseButton_Right]) return;
  const ImVec2 start = *std::exchange(box_start_, std::nullopt), stop = ImClamp(io.MousePos, area_.Min, area_.Max);
  for (int i = 0; i < kAxisCount; ++i) {
    const float from = start[direction(i)], to = stop[direction(i)];
    if (std::abs(to - from) >= kSmallestBox) axes_[i].steer(axes_[i].from_pixel(from), axes_[i].from_pixel(to));
  }
}

void Plot::steer_axis(int index) {
  const ImGuiIO& io = ImGui::GetIO();
  Axis& axis = axes_[index];
  const auto reaches = [&](ImVec2 point) { return area_.Contains(point) || rulers_[index].band.Contains(point); };
  if (!axis.setup.enabled) return;
  if (dragged_ && !io.MouseClicked[ImGuiMouseButton_Left] && reaches(io.MouseClickedPos[ImGuiMouseButton_Left])) {
    axis.pan(io.MouseDelta[direction(index)]);
  }
  if (legend_hovered_ || !reaches(io.MousePos)) return;
  if (io.MouseWheel != 0) axis.zoom(io.MouseWheel, io.MousePos[direction(index)]);
  if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) rulers_[index].fit_due = true;
}

/// Widens the axis that has fewer units to a pixel.
void Plot::keep_axes_equal() {
  lay_out();
  const auto units = [](const Axis& axis) { return (axis.max() - axis.min()) / axis.length(); };
  const double wanted = std::max(units(x()), units(y()));
  for (Axis* axis : {&x(), &y()}) {
    const double middle = (axis->min() + axis->max()) / 2, half = wanted * axis->length() / 2;
    axis->set_range(middle - half, middle + half);
  }
}

void Plot::draw_grid(bool foreground) const {
  for (int i = 0; i < kAxisCount; ++i) {
    const Axis& axis = axes_[i];
    if (!axis.setup.enabled || axis.has(kNoGridLines) || axis.has(kForeground) != foreground) continue;
    const ImVec4 color = axis.setup.color ? *axis.setup.color * ImVec4(1, 1, 1, 0.25f) : style_->color(kAxisGrid);
    const ImU32 major = ImGui::GetColorU32(color),
                minor = ImGui::GetColorU32(color * ImVec4(1, 1, 1, (*style_)[kMinorAlpha].x));
    for (const Tick& tick : rulers_[i].ticks) {
      const float width = (*style_)[tick.major ? kMajorGridSize : kMinorGridSize][direction(i)];
      line_across(area_, direction(i), axis.to_pixel(tick.value), tick.major ? major : minor, width);
    }
  }
}

void Plot::draw_ruler(int index) const {
  const Axis& axis = axes_[index];
  if (!axis.setup.enabled) return;
  const ImRect& band = rulers_[index].band;
  const int along = direction(index), across = !along;
  const bool high = on_high_side(axis, index);
  const bool lit =
      navigable && !axis.has(kNoHighlight) && GImGui->HoveredId == id_ && band.Contains(ImGui::GetMousePos());
  ImGui::GetWindowDrawList()->AddRectFilled(band.Min, band.Max,
                                            style_->packed(!lit       ? kAxisBg
                                                           : dragged_ ? kAxisBgActive
                                                                      : kAxisBgHovered));

  const ImU32 ink = ImGui::GetColorU32(axis.setup.color.value_or(style_->color(kAxisText)));
  const float gap = (*style_)[kLabelPadding][across];
  ImRect previous_label;
  for (const Tick& tick : rulers_[index].ticks) {
    const float pixel = axis.to_pixel(tick.value);
    if (!axis.has(kNoTickMarks)) {
      ImRect inside = area_;
      line_across(cut(inside, across, high, (*style_)[tick.major ? kMajorTickLength : kMinorTickLength][along]), along,
                  pixel, style_->packed(kAxisTick), (*style_)[tick.major ? kMajorTickSize : kMinorTickSize][along]);
    }
    if (!tick.major || axis.has(kNoTickLabels)) continue;
    const ImVec2 size = measure(tick.label);
    ImVec2 corner;
    corner[along] = ImClamp(pixel - size[along] / 2, frame_.Min[along], frame_.Max[along] - size[along]);
    corner[across] = high ? band.Min[across] + gap : band.Max[across] - gap - size[across];
    if (previous_label.Overlaps({corner, corner + size})) continue;
    print(corner, ink, tick.label);
    previous_label = {corner - ImVec2(gap, 0), corner + size + ImVec2(gap, 0)};
  }
  if (!has_label(axis)) return;
  ImRect room = band;
  const ImVec2 center = cut(room, across, high, ImGui::GetFontSize()).GetCenter();
  along ? print_upright(center, ink, axis.setup.label)
        : print(center - measure(axis.setup.label) / 2, ink, axis.setup.label);
}

Plot::Entry& Plot::entry(const char* label) {
  const auto found = std::ranges::find(entries_, label, &Entry::label);
  return found != entries_.end() ? *found : entries_.emplace_back(Entry{label, colors_given_++});
}

std::vector<Plot::Entry*> Plot::listed_entries() {
  std::vector<Entry*> listed;
  for (Entry& entry : entries_) {
    if (entry.listed && !(flags_ & kNoLegend)) listed.push_back(&entry);
  }
  if (legend.flags & kSorted) std::ranges::sort(listed, {}, &Entry::label);
  if (legend.flags & kReversed) std::ranges::reverse(listed);
  return listed;
}

ImVec2 Plot::legend_size() {
  const int along = !(legend.flags & kHorizontal);
  const float font = ImGui::GetFontSize(), spacing = (*style_)[kLegendSpacing][along];
  const std::vector<Entry*> listed = listed_entries();
  if (listed.empty()) return {};
  ImVec2 size;
  for (const Entry* entry : listed) {
    const ImVec2 row(font + measure(entry->name()).x, font);
    size[along] += row[along] + (entry == listed.back() ? 0 : spacing);
    size[!along] = std::max(size[!along], row[!along]);
  }
  return size + (*style_)[kLegendInnerPadding] * 2;
}

void Plot::draw_legend() {
  const ImVec2 size = legend_size();
  if (!(legend.flags & kOutside) || legend.location == 0)
    legend_box_ = locate(area_, size, legend.location, (*style_)[kLegendPadding]);
  if (size.x == 0) return;
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.AddRectFilled(legend_box_.Min, legend_box_.Max, style_->packed(kLegendBg));
  list.AddRect(legend_box_.Min, legend_box_.Max, style_->packed(kLegendBorder));

  const int along = !(legend.flags & kHorizontal);
  const float font = ImGui::GetFontSize();
  const ImU32 dimmed = ImGui::GetColorU32(ImGuiCol_TextDisabled);
  ImVec2 corner = legend_box_.Min + (*style_)[kLegendInnerPadding];
  for (Entry* entry : listed_entries()) {
    const ImRect row(corner, corner + ImVec2(font + measure(entry->name()).x, font));
    const bool hovered = legend_hovered_ && row.Contains(ImGui::GetMousePos());
    const bool clickable = !(legend.flags & kNoButtons) && !(flags_ & kNoInputs);
    if (hovered && clickable && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) entry->shown = !entry->shown;
    entry->highlighted = hovered && !(legend.flags & kNoHighlightItem);
    list.AddRectFilled(corner + ImVec2(2, 2), corner + ImVec2(font - 2, font - 2),
                       entry->shown ? entry->color : dimmed);
    print(corner + ImVec2(font, 0), entry->shown ? style_->packed(kLegendText) : dimmed, entry->name());
    corner[along] = row.Max[along] + (*style_)[kLegendSpacing][along];
  }
}

void Plot::draw_mouse_aids() {
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const ImVec2 mouse = ImGui::GetMousePos();
  if (box_start_) {
    const ImVec2 stop = ImClamp(mouse, area_.Min, area_.Max), low = ImMin(*box_start_, stop),
                 high = ImMax(*box_start_, stop);
    list.AddRectFilled(low, high, ImGui::GetColorU32(style_->color(kSelection) * ImVec4(1, 1, 1, 0.25f)));
    list.AddRect(low, high, style_->packed(kSelection));
  }
  if (hovered_ && !legend_hovered_ && flags_ & kCrosshairs) {
    for (const int along : {0, 1}) line_across(area_, along, mouse[along], style_->packed(kCrosshair), 1);
  }
  if (flags_ & kNoMouseText || !(hovered_ || mouse_text.flags & kShowAlways)) return;
  std::string text;
  for (int i = 0; i < kAxisCount; ++i) {
    Axis& axis = axes_[i];
    const bool auxiliary = i != kX1 && i != kY1;
    if (!axis.setup.enabled || (auxiliary && mouse_text.flags & kNoAuxAxes)) continue;
    if (mouse_text.flags & kNoFormat) axis.setup.format.clear();
    const float pixel = mouse[direction(i)];
    const double value = axis.from_pixel(pixel);
    const std::string number = axis.text(value, std::abs(axis.from_pixel(pixel + 1) - value));
    text += (i == kX1 ? "" : ", ") + (auxiliary ? "(" + number + ")" : number);
  }
  print(locate(area_, measure(text), mouse_text.location, (*style_)[kMouseTextPadding]).Min, style_->packed(kInlayText),
        text);
}

void Plot::fit_axes() {
  for (int i = 0; i < kAxisCount; ++i) {
    // A plot that has no data yet is fitted when it gets some.
    if (axes_[i].fit((*style_)[kFitPadding][direction(i)])) rulers_[i].fit_due = false;
  }
}

void Plot::end() {
  finish_setup();
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.PushClipRect(frame_.Min, frame_.Max, true);
  draw_grid(true);
  const float border = (*style_)[kBorderSize].x;
  if (border > 0) list.AddRect(area_.Min, area_.Max, style_->packed(kPlotBorder), 0, ImDrawFlags_None, border);
  draw_mouse_aids();
  draw_legend();
  list.PopClipRect();
  fit_axes();

  // Items that come and go keep their colours, unless labels are made up anew all the time.
  constexpr size_t kMaxRemembered = 256;
  if (entries_.size() > kMaxRemembered) std::erase_if(entries_, [](const Entry& entry) { return !entry.used; });
}

}  // namespace tvc::plot
