#pragma once

// The engine behind all kinds of plot. A `Plot` remembers its ranges and which items are hidden; the rest is said
// anew in every frame:
//
//   if (plot.begin(id, title, size, flags, style)) {
//     plot.x().setup.label = "time";            first the set-up,
//     plot.line("load", points, item_style);    then the items
//     plot.end();
//   }

#include <span>
#include <string_view>

#include "core/ui/internal.h"
#include "core/ui/widgets/plot_axis.h"
#include "core/ui/widgets/plot_style.h"

namespace tvc::plot {

/// The enumerations are numbered as scripts know them.
// clang-format off
enum PlotFlags {
  kNoTitle = 1, kNoLegend = 2, kNoMouseText = 4, kNoInputs = 8, kNoBoxSelect = 32, kNoFrame = 64, kEqualAxes = 128,
  kCrosshairs = 256,
};
enum ItemFlags {
  kNotInLegend = 1, kNoFit = 2, kSegments = 1024, kLoop = 2048, kSkipNaN = 4096, kShadedLine = 16384,
};
enum LegendFlags { kNoButtons = 1, kNoHighlightItem = 2, kOutside = 16, kHorizontal = 32, kSorted = 64, kReversed = 128 };
enum MouseTextFlags { kNoAuxAxes = 1, kNoFormat = 2, kShowAlways = 4 };
enum Location { kNorth = 1, kSouth = 2, kWest = 4, kEast = 8 };
enum AxisIndex { kX1 = 0, kY1 = 3, kAxisCount = 6 };
// clang-format on

/// `count` points of two arrays of one length, read from `offset` on and wrapping around.
struct Series {
  std::span<const float> xs, ys;
  size_t count = xs.size();
  size_t offset = 0;

  ImVec2 operator[](size_t index) const {
    const size_t at = (offset + index) % xs.size();
    return {xs[at], ys[at]};
  }
};

struct Slice {
  std::string label;
  float value;
};

struct Placement {
  int location;
  int flags = 0;
};

class Plot {
 public:
  /// Reserves the plot's room in the current window and resets the set-up. False when it is out of view.
  bool begin(ImGuiID id, std::string_view title, ImVec2 size, int flags, const Style& style);
  /// Draws the legend and what follows the mouse, and fits the axes if that is due.
  void end();

  // --- The set-up

  Axis& axis(int index) { return axes_[index]; }
  Axis& x() { return axes_[kX1]; }
  Axis& y() { return axes_[kY1]; }
  /// Sets an axis' range in place of the first fit: for this frame and against the user, or only if the plot is new.
  void set_limits(int index, double from, double to, bool always);
  Placement legend{}, mouse_text{};
  /// While off, the user can neither pan, zoom with the wheel nor fit.
  bool navigable = true;

  bool in_setup() const { return in_setup_; }
  /// Lays the plot out, follows the user and draws the axes. The first item does this too.
  void finish_setup();

  // --- Items, known by their labels. Nothing after "##" is shown, and an item without a name is not in the legend.

  void line(const char* label, const Series& points, const ItemStyle& style, int flags = 0);
  void scatter(const char* label, const Series& points, const ItemStyle& style);
  /// Fills between the points and y = 0.
  void shaded(const char* label, const Series& points, const ItemStyle& style);
  void bars(const char* label, const Series& points, const ItemStyle& style, double width, bool vertical);
  /// Each slice is an item. `format` is checked, or empty for no values.
  void pie(std::span<const Slice> slices, ImVec2 center, float radius, const char* format, float degrees, float alpha);
  void text(const char* text, ImVec2 point, ImVec2 pixel_offset);

  /// Whether an item is drawn; the user switches this in the legend.
  bool& shown(const char* label) { return entry(label).shown; }

  // --- After the set-up

  const ImRect& area() const { return area_; }
  bool hovered() const { return hovered_; }
  /// Whether the left button went down in the plot and is still held.
  bool dragged() const { return dragged_; }
  ImVec2 to_pixels(ImVec2 point) const { return {axes_[kX1].to_pixel(point.x), axes_[kY1].to_pixel(point.y)}; }

 private:
  /// An item's line in the legend.
  struct Entry {
    std::string label;
    size_t color_index;
    ImU32 color = 0;
    bool shown = true, used = false, listed = false, highlighted = false;
    std::string_view name() const { return std::string_view(label).substr(0, label.find("##")); }
  };
  /// What the plot keeps for an axis beside its range.
  struct Ruler {
    std::vector<Tick> ticks;
    ImRect band;  ///< Where its labels are.
    bool new_axis = true, fit_due = true, held = false;
  };
  class Painter;

  Entry& entry(const char* label);
  std::vector<Entry*> listed_entries();

  void lay_out();
  void follow_mouse();
  void steer_axis(int index);
  void keep_axes_equal();
  void draw_grid(bool foreground) const;
  void draw_ruler(int index) const;
  ImVec2 legend_size();
  void draw_legend();
  void draw_mouse_aids();
  void fit_axes();

  std::array<Axis, kAxisCount> axes_;
  std::array<Ruler, kAxisCount> rulers_;
  std::vector<Entry> entries_;
  size_t colors_given_ = 0;

  const Style* style_ = nullptr;
  ImGuiID id_ = 0;
  int flags_ = 0;
  std::string title_;
  ImRect frame_, area_, legend_box_;
  bool in_setup_ = false, hovered_ = false, dragged_ = false, legend_hovered_ = false;
  std::optional<ImVec2> box_start_;  ///< Where the right button went down.
};

}  // namespace tvc::plot
