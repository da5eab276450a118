#pragma once

#include <imgui.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tvc::plot {

/// Numbered as scripts know them.
enum AxisFlags {
  kNoLabel = 1,
  kNoGridLines = 2,
  kNoTickMarks = 4,
  kNoTickLabels = 8,
  kNoInitialFit = 16,
  kNoHighlight = 128,
  kOpposite = 256,
  kForeground = 512,
  kInvert = 1024,
  kAutoFit = 2048,
  kRangeFit = 4096,
  kLockMin = 16384,
  kLockMax = 32768,
};

enum class Scale { kLinear, kTime, kLog10, kSymLog };

struct Tick {
  double value;
  bool major;
  std::string label;  ///< Of major ticks only.
};

/// What the owner of a plot says about an axis, anew in every frame.
struct AxisSetup {
  bool enabled = false;
  int flags = 0;
  Scale scale = Scale::kLinear;
  std::string label;
  std::string format;  ///< For one double, and checked. Empty for as many decimals as the ticks need.
  std::optional<ImVec4> color;
  double step = 0;    ///< Between major ticks. With 0, a round one is chosen.
  int divisions = 0;  ///< About how many major ticks to choose it for; with 0, as many as fit.
  int subdivisions = 5;
  float zoom_rate = 0.1f;
};

/// The range of one direction of a plot, and its mapping to pixels.
class Axis {
 public:
  AxisSetup setup;

  bool has(AxisFlags flag) const { return setup.flags & flag; }
  double min() const { return min_; }
  double max() const { return max_; }
  bool contains(double value) const { return value >= min_ && value <= max_; }

  /// Takes any two numbers and makes them a range that the scale can show. What is not finite is ignored.
  void set_range(double from, double to);
  /// The same on behalf of the user, who cannot move locked ends.
  void steer(double from, double to);

  /// Lays the range over pixels; `from` is where the minimum goes unless the axis is inverted.
  void place(float from, float to);
  float length() const;
  /// Values far outside the range stop at a distance that can still be drawn.
  float to_pixel(double value) const;
  double from_pixel(float pixel) const;

  void pan(float pixels);
  /// Zooms in by that many steps of the wheel, around a pixel.
  void zoom(float steps, float pixel);

  /// Notes a value for `fit`, which shows all those noted since it was last called, with a margin as a fraction of
  /// their range. Returns false when there were none.
  void include(double value);
  bool fit(float margin);

  /// In rising order, with major ones about `spacing` pixels apart.
  std::vector<Tick> ticks(float spacing) const;
  /// `value` in the axis' format, or else precise to `resolution`.
  std::string text(double value, double resolution) const;

 private:
  double warp(double value) const;
  double unwarp(double warped) const;
  std::vector<Tick> even_ticks(double step, int subdivisions) const;
  std::vector<Tick> decade_ticks(double wanted) const;

  double min_ = 0, max_ = 1;
  float from_ = 0, to_ = 1;
  double lowest_ = std::numeric_limits<double>::infinity(), highest_ = -lowest_;
};

}  // namespace tvc::plot
