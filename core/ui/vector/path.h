#pragma once

#include <cstddef>
#include <vector>

#include "core/ui/vector/geometry.h"

namespace tvc::nvg {

/// How far a polygon may stray from the curve that it stands for, in pixels.
inline constexpr float kFlatness = 0.05f;

/// A run of straight lines. Neighbouring points differ.
struct Contour {
  std::vector<vec2> points;
  bool closed = false;
  bool hole = false;
};

/// Contours under construction. Points are transformed and curves flattened as they are added. Points that are not
/// finite are left out, and so is everything beyond kMaxPoints.
class Path {
 public:
  static constexpr std::size_t kMaxPoints = 1 << 20;

  /// `transform` is borrowed, and may change between points.
  explicit Path(const Transform& transform) : transform_(transform) {}

  void clear();
  void move_to(vec2 point);
  /// As move_to() in an empty path.
  void line_to(vec2 point);
  void bezier_to(vec2 control1, vec2 control2, vec2 end);
  /// Draws a line to the start of the arc and then follows it. Angles are in radians, clockwise.
  void arc(vec2 centre, vec2 radii, float start, float sweep);

  // These two apply to the latest contour.
  void close();
  void set_hole(bool hole);

  // Each of these adds a closed contour.
  void rect(const Box& box);
  void rounded_rect(const Box& box, float radius);
  void ellipse(vec2 centre, vec2 radii);
  void circle(vec2 centre, float radius) { ellipse(centre, {radius, radius}); }

  const std::vector<Contour>& contours() const { return contours_; }

 private:
  void begin_contour();
  void add(vec2 transformed);

  const Transform& transform_;
  std::vector<Contour> contours_;
  std::size_t size_ = 0;
};

/// Into how many lines an arc of `sweep` radians is cut.
int arc_steps(float radius, float sweep);

}  // namespace tvc::nvg
