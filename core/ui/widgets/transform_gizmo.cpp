#include "core/ui/widgets/transform_gizmo.h"

#include <algorithm>
#include <cmath>

namespace tvc::imgui {
namespace {

// In pixels.
constexpr float kReach = 90, kGrip = 7, kLine = 3, kTip = 6;
/// The sine of the angle at which a handle is seen too much edge-on to be followed.
constexpr float kGrazing = 0.15f;
constexpr float kPlaneNear = 0.3f, kPlaneFar = 0.55f, kOuterRing = 1.2f;
constexpr float kSmallestFactor = 0.001f;
constexpr ImU32 kLit = IM_COL32(255, 208, 64, 255), kNeutral = IM_COL32(236, 236, 236, 255),
                kDisabled = IM_COL32(150, 150, 150, 150);

float length(ImVec2 v) { return std::sqrt(ImLengthSqr(v)); }
float snapped(float value, float step) { return step > 0 ? std::round(value / step) * step : value; }
vec3 divided(const vec4& point) { return point.get_vec3() / point.w; }

/// For a convex one, whichever way round its corners go.
bool quad_contains(const ImVec2* corners, ImVec2 point) {
  int on_the_left = 0;
  for (int i = 0; i < 4; ++i) {
    const ImVec2 edge = corners[(i + 1) % 4] - corners[i], away = point - corners[i];
    on_the_left += edge.x * away.y < edge.y * away.x;
  }
  return on_the_left % 4 == 0;
}

}  // namespace

TransformGizmo::TransformGizmo(const mat4& view, const mat4& projection, const ImRect& viewport, Operation operation,
                               bool world, const mat4& matrix)
    : to_clip_(projection * view),
      from_view_(view.inversed()),
      from_clip_(projection.inversed()),
      viewport_(viewport),
      operation_(operation),
      matrix_(matrix),
      center_(matrix.get_translation()) {
  // Scaling along any other axes than the object's own would shear it.
  const bool own_axes = !world || operation == Operation::kScale;
  for (int i = 0; i < 3; ++i) {
    const vec3 own = matrix.column(i).get_vec3().normalized();
    axes_[i] = own_axes && own != vec3() ? own : kAxes[i];
  }
  to_viewer_ = -ray_through(on_screen({})).direction;
  reach_ = kReach / length(on_screen(from_view_.transform_direction(kAxisX).normalized()) - on_screen({}));
}

bool TransformGizmo::is_visible() const {
  return (to_clip_ * vec4(center_)).w > 0 && std::isnormal(reach_) && std::isnormal(to_viewer_.length());
}

ImVec2 TransformGizmo::on_screen(const vec3& offset) const {
  const vec3 point = divided(to_clip_ * vec4(center_ + offset));
  return viewport_.GetCenter() + ImVec2(point.x, -point.y) * viewport_.GetSize() / 2;
}

TransformGizmo::Ray TransformGizmo::ray_through(ImVec2 point) const {
  const ImVec2 at = (point - viewport_.GetCenter()) / viewport_.GetSize() * 2;
  // The second point is not on the far plane, which may be infinitely far.
  const vec3 near = divided(from_clip_ * vec4(at.x, -at.y, -1, 1)),
             further = divided(from_clip_ * vec4(at.x, -at.y, 0, 1));
  return {from_view_.transform_point(near) - center_, from_view_.transform_direction(further - near).normalized()};
}

std::optional<vec3> TransformGizmo::on_plane(ImVec2 point, const vec3& normal) const {
  const Ray ray = ray_through(point);
  const float distance = -ray.start.dot(normal) / ray.direction.dot(normal);
  if (!std::isfinite(distance) || distance < 0) return std::nullopt;
  return ray.start + ray.direction * distance;
}

std::optional<vec3> TransformGizmo::on_handle(int handle, ImVec2 point) const {
  const vec3 direction = direction_of(handle);
  if (handle >= kFirstPlane) return on_plane(point, direction);
  const auto hit = on_plane(point, to_viewer_ - direction * to_viewer_.dot(direction));
  if (!hit) return std::nullopt;
  return direction * hit->dot(direction);
}

/// Of a ring around an axis only the near half, unless it is seen from the front.
TransformGizmo::Shape TransformGizmo::ring(int handle) const {
  const vec3 axis = direction_of(handle), across = to_viewer_ - axis * to_viewer_.dot(axis);
  const bool whole = across.length() < 2 * kGrazing;
  const vec3 u = whole ? axis.perpendicular() : across.normalized(), v = axis.cross(u);
  const float radius = reach_ * (handle == kFacing ? kOuterRing : 1);
  Shape shape;
  shape.count = std::size(shape.points);
  for (int i = 0; i < shape.count; ++i) {
    const float angle = (i / (shape.count - 1.0f) - 0.5f) * (whole ? 2 * kPi : kPi);
    shape.points[i] = on_screen((u * std::cos(angle) + v * std::sin(angle)) * radius);
  }
  return shape;
}

TransformGizmo::Shape TransformGizmo::shape_of(int handle) const {
  const bool is_plane = handle >= kFirstPlane && handle != kFacing;
  if (is_plane && operation_ != Operation::kTranslate) return {};
  if (operation_ == Operation::kRotate) return ring(handle);

  const vec3 direction = direction_of(handle);
  if (handle == kFacing) {
    const ImVec2 c = on_screen({});
    return {
        {c + ImVec2(-kTip, -kTip), c + ImVec2(kTip, -kTip), c + ImVec2(kTip, kTip), c + ImVec2(-kTip, kTip)}, 4, true};
  }
  if (!is_plane) {
    if (direction.cross(to_viewer_).length() < kGrazing) return {};
    return {{on_screen(direction * reach_ * kGrazing), on_screen(direction * reach_)}, 2};
  }
  if (std::abs(direction.dot(to_viewer_)) < kGrazing) return {};
  const auto at = [&](float u, float v) {
    return on_screen((axes_[(handle + 1) % 3] * u + axes_[(handle + 2) % 3] * v) * reach_);
  };
  return {{at(kPlaneNear, kPlaneNear), at(kPlaneFar, kPlaneNear), at(kPlaneFar, kPlaneFar), at(kPlaneNear, kPlaneFar)},
          4,
          true};
}

std::optional<int> TransformGizmo::handle_at(ImVec2 point) const {
  std::optional<int> found;
  float nearest = kGrip;
  for (int handle = kHandleCount - 1; handle >= 0; --handle) {
    const auto [p, count, filled] = shape_of(handle);
    if (filled && quad_contains(p, point)) return handle;
    for (int i = 1; i < count && !filled; ++i) {
      const float away = length(ImLineClosestPoint(p[i - 1], p[i], point) - point);
      if (!(away < nearest)) continue;
      nearest = away;
      found = handle;
    }
  }
  return found;
}

void TransformGizmo::draw(ImDrawList& list, std::optional<int> lit, bool enabled) const {
  list.PushClipRect(viewport_.Min, viewport_.Max, true);
  for (int handle = 0; handle < kHandleCount; ++handle) {
    const auto [points, count, filled] = shape_of(handle);
    const ImU32 color = !enabled            ? kDisabled
                        : handle == lit     ? kLit
                        : handle == kFacing ? kNeutral
                                            : kAxisColors[handle % 3];
    if (filled) list.AddConvexPolyFilled(points, count, (color & ~IM_COL32_A_MASK) | IM_COL32(0, 0, 0, 110));
    list.AddPolyline(points, count, color, filled ? ImDrawFlags_Closed : ImDrawFlags_None, filled ? 1 : kLine);
    if (count != 2) continue;
    const ImVec2 tip = points[1], along = (tip - points[0]) * kTip / length(tip - points[0]), side(-along.y, along.x);
    if (operation_ == Operation::kScale) {
      list.AddRectFilled(tip - ImVec2(kTip, kTip), tip + ImVec2(kTip, kTip), color, 2);
    } else {
      list.AddTriangleFilled(tip + along, tip - along * 1.5f + side, tip - along * 1.5f - side, color);
    }
  }
  list.PopClipRect();
}

std::optional<mat4> TransformGizmo::dragged(int handle, ImVec2 from, ImVec2 to, const float* snap) const {
  if (from.x == to.x && from.y == to.y) return matrix_;
  if (operation_ == Operation::kTranslate) return translated(handle, from, to, snap);
  const float step = snap ? snap[0] : 0;
  return operation_ == Operation::kRotate ? rotated(handle, from, to, step) : scaled(handle, from, to, step);
}

std::optional<mat4> TransformGizmo::translated(int handle, ImVec2 from, ImVec2 to, const float* snap) const {
  const auto start = on_handle(handle, from), end = on_handle(handle, to);
  if (!start || !end) return std::nullopt;
  const vec3 moved = *end - *start;
  vec3 position = center_ + moved;
  for (int i = 0; snap && i < 3; ++i)
    position += axes_[i] * (snapped(moved.dot(axes_[i]), snap[i]) - moved.dot(axes_[i]));
  return mat4(matrix_).set_translate(position.x, position.y, position.z);
}

std::optional<mat4> TransformGizmo::rotated(int handle, ImVec2 from, ImVec2 to, float step) const {
  const vec3 axis = direction_of(handle);
  float angle = 0;
  if (std::abs(axis.dot(to_viewer_)) < kGrazing) {
    // The ring is seen as a line, along which the mouse rolls it.
    const ImVec2 along = on_screen(axis.cross(to_viewer_) * reach_) - on_screen({});
    angle = ImDot(to - from, along) / ImLengthSqr(along);
  } else {
    const auto start = on_plane(from, axis), end = on_plane(to, axis);
    if (!start || !end) return std::nullopt;
    angle = std::atan2(start->cross(*end).dot(axis), start->dot(*end));
  }
  const mat4 turn = mat4().from_quat(quat().from_axis_angle(axis, snapped(angle * kDegreesPerRadian, step)));
  return (turn * matrix_).set_translate(center_.x, center_.y, center_.z);
}

std::optional<mat4> TransformGizmo::scaled(int handle, ImVec2 from, ImVec2 to, float step) const {
  float factor = 1 + (to.x - from.x) / kReach;
  if (handle != kFacing) {
    const auto start = on_handle(handle, from), end = on_handle(handle, to);
    if (!start || !end || *start == vec3()) return std::nullopt;
    factor = end->dot(*start) / start->dot(*start);
  }
  factor = std::max(1 + snapped(factor - 1, step), kSmallestFactor);
  const auto along = [&](int axis) { return handle == axis || handle == kFacing ? factor : 1; };
  return matrix_ * mat4().init_scale(along(0), along(1), along(2));
}

}  // namespace tvc::imgui
