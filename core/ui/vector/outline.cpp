#include "core/ui/vector/outline.h"

#include <algorithm>

namespace tvc::nvg {
namespace {

constexpr float kMitreLimit = 10;

void add_polygon(const std::vector<vec2>& points, bool reversed, Edges& edges) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const vec2 a = points[i], b = points[(i + 1) % points.size()];
    if (a.y != b.y) edges.push_back(reversed ? Edge{b, a} : Edge{a, b});
  }
}

bool is_clockwise(const std::vector<vec2>& points) {
  double area = 0;
  for (std::size_t i = 2; i < points.size(); ++i) area += cross(points[i - 1] - points[0], points[i] - points[0]);
  return area >= 0;
}

vec2 heading(vec2 from, vec2 to) { return from == to ? vec2(1, 0) : (to - from) * (1 / length(to - from)); }

/// Follows the left side of lines at half the pen's width. Going there and back again encloses the stroke.
class Tracer {
 public:
  explicit Tracer(const Pen& pen) : pen_(pen), reach_(pen.width / 2) {}

  void trace_loop(const std::vector<vec2>& points) {
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) join(points[i], points[(i + 1) % count], points[(i + 2) % count]);
  }

  void trace_to_end(const std::vector<vec2>& points) {
    for (std::size_t i = 2; i < points.size(); ++i) join(points[i - 2], points[i - 1], points[i]);
    cap(points.back(), heading(points[points.size() - 2], points.back()));
  }

  void close_into(Edges& edges) {
    add_polygon(trace_, false, edges);
    trace_.clear();
  }

 private:
  vec2 left_of(vec2 d) const { return vec2(d.y, -d.x) * reach_; }

  void swing(vec2 pivot, vec2 arm, float angle) {
    const int steps = arc_steps(reach_, angle);
    for (int i = 0; i <= steps; ++i) trace_.push_back(pivot + Transform::rotation(angle * i / steps)(arm));
  }

  void cap(vec2 end, vec2 d) {
    if (pen_.cap == Cap::kRound) return swing(end, left_of(d), kPi);
    if (pen_.cap == Cap::kSquare) end = end + d * reach_;
    trace_.insert(trace_.end(), {end + left_of(d), end - left_of(d)});
  }

  void join(vec2 before, vec2 corner, vec2 after) {
    const vec2 in = heading(before, corner), out = heading(corner, after);
    const float sine = cross(in, out), cosine = dot(in, out);
    const bool inside = sine < 0;
    // On the inside the two sides cross, unless the lines are too short for that.
    const float room = std::min(length(corner - before), length(after - corner)) / 2;
    const bool meet = inside ? reach_ * -sine < room * (1 + cosine)
                             : pen_.join == Join::kMitre && (1 + cosine) * kMitreLimit * kMitreLimit >= 2;
    if (meet) {
      trace_.push_back(corner + (left_of(in) + left_of(out)) * (1 / (1 + cosine)));
    } else if (inside) {
      trace_.insert(trace_.end(), {corner + left_of(in), corner, corner + left_of(out)});
    } else if (pen_.join == Join::kRound) {
      swing(corner, left_of(in), std::atan2(std::abs(sine), cosine));
    } else {
      trace_.insert(trace_.end(), {corner + left_of(in), corner + left_of(out)});
    }
  }

  const Pen& pen_;
  const float reach_;
  std::vector<vec2> trace_;
};

}  // namespace

void outline_fill(const Contour& contour, Edges& edges) {
  if (contour.points.size() >= 3) add_polygon(contour.points, is_clockwise(contour.points) == contour.hole, edges);
}

void outline_stroke(const Contour& contour, const Pen& pen, Edges& edges) {
  if (contour.points.size() < 2) return;
  const std::vector<vec2> back(contour.points.rbegin(), contour.points.rend());
  Tracer tracer(pen);
  if (contour.closed) {
    tracer.trace_loop(contour.points);
    tracer.close_into(edges);
    tracer.trace_loop(back);
  } else {
    tracer.trace_to_end(contour.points);
    tracer.trace_to_end(back);
  }
  tracer.close_into(edges);
}

}  // namespace tvc::nvg
