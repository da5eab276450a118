#include "core/ui/vector/path.h"

#include <algorithm>

namespace tvc::nvg {
namespace {

constexpr float kMaxSteps = 512;
constexpr float kMaxCoordinate = 1e7f;
/// Points that are closer than this are one.
constexpr float kShortestLine = 1e-3f;

int whole_steps(float steps) { return static_cast<int>(bounded(std::ceil(steps), 1, kMaxSteps)); }

}  // namespace

// A chord over the angle a strays from its arc by about r a² / 8.
int arc_steps(float radius, float sweep) { return whole_steps(std::abs(sweep) * std::sqrt(radius / (8 * kFlatness))); }

void Path::clear() {
  contours_.clear();
  size_ = 0;
}

void Path::begin_contour() {
  if (++size_ < kMaxPoints) contours_.emplace_back();
}

void Path::add(vec2 transformed) {
  if (contours_.empty()) begin_contour();
  if (size_ >= kMaxPoints || !is_finite(transformed)) return;
  const vec2 point(bounded(transformed.x, -kMaxCoordinate, kMaxCoordinate),
                   bounded(transformed.y, -kMaxCoordinate, kMaxCoordinate));
  std::vector<vec2>& points = contours_.back().points;
  if (!points.empty() && length(point - points.back()) < kShortestLine) return;
  points.push_back(point);
  ++size_;
}

void Path::move_to(vec2 point) {
  begin_contour();
  line_to(point);
}

void Path::line_to(vec2 point) { add(transform_(point)); }

void Path::bezier_to(vec2 control1, vec2 control2, vec2 end) {
  if (contours_.empty() || contours_.back().points.empty()) line_to(control1);
  if (contours_.empty() || contours_.back().points.empty()) return;
  const vec2 a = contours_.back().points.back(), b = transform_(control1), c = transform_(control2),
             d = transform_(end);
  // Even steps stray by at most an eighth of the second derivative, which is greatest at an end.
  const float bend = 6 * std::max(length(a - b * 2 + c), length(b - c * 2 + d));
  const int steps = whole_steps(std::sqrt(bend / (8 * kFlatness)));
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, s = 1 - t;
    add(a * (s * s * s) + b * (3 * s * s * t) + c * (3 * s * t * t) + d * (t * t * t));
  }
}

void Path::arc(vec2 centre, vec2 radii, float start, float sweep) {
  const int steps = arc_steps(std::max(std::abs(radii.x), std::abs(radii.y)) * transform_.magnification(), sweep);
  for (int i = 0; i <= steps; ++i) {
    const vec2 d = direction(start + sweep * i / steps);
    line_to(centre + vec2(d.x * radii.x, d.y * radii.y));
  }
}

void Path::close() {
  if (contours_.empty()) return;
  contours_.back().closed = true;
  std::vector<vec2>& points = contours_.back().points;
  while (points.size() > 1 && length(points.back() - points.front()) < kShortestLine) points.pop_back();
}

void Path::set_hole(bool hole) {
  if (!contours_.empty()) contours_.back().hole = hole;
}

void Path::rect(const Box& box) {
  begin_contour();
  for (vec2 corner : {box.at(0, 0), box.at(1, 0), box.at(1, 1), box.at(0, 1)}) line_to(corner);
  close();
}

void Path::rounded_rect(const Box& box, float radius) {
  const vec2 half(std::abs(box.width) / 2, std::abs(box.height) / 2);
  const vec2 radii(bounded(radius, 0, half.x), bounded(radius, 0, half.y));
  const vec2 reach = half - radii;
  const vec2 corners[] = {reach, {-reach.x, reach.y}, reach * -1, {reach.x, -reach.y}};
  begin_contour();
  for (int i = 0; i < 4; ++i) arc(box.centre() + corners[i], radii, i * kPi / 2, kPi / 2);
  close();
}

void Path::ellipse(vec2 centre, vec2 radii) {
  begin_contour();
  arc(centre, radii, 0, 2 * kPi);
  close();
}

}  // namespace tvc::nvg
