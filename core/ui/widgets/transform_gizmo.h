#pragma once

#include <optional>

#include "core/math/mat4.h"
#include "core/ui/internal.h"

namespace tvc::imgui {

/// Red, green and blue, for x, y and z in every gizmo.
inline constexpr ImU32 kAxisColors[] = {IM_COL32(232, 72, 72, 255), IM_COL32(104, 200, 72, 255),
                                        IM_COL32(72, 128, 244, 255)};
inline constexpr vec3 kAxes[] = {kAxisX, kAxisY, kAxisZ};

/// The handles that move, turn or scale one matrix, as one camera shows them in one frame.
class TransformGizmo {
 public:
  enum class Operation { kTranslate, kRotate, kScale };

  /// A handle is an axis from 0 to 2, the plane across one of them, or the one that faces the viewer.
  static constexpr int kFirstPlane = 3, kFacing = 6, kHandleCount = 7;

  TransformGizmo(const mat4& view, const mat4& projection, const ImRect& viewport, Operation operation, bool world,
                 const mat4& matrix);

  /// False behind the camera, and for matrices that make no sense.
  bool is_visible() const;
  std::optional<int> handle_at(ImVec2 point) const;
  void draw(ImDrawList& list, std::optional<int> lit, bool enabled) const;

  /// The matrix after a handle was dragged between two points; nothing where the mouse points past the horizon.
  /// `snap`, unless null, has the steps: three lengths, one angle in degrees, or one factor.
  std::optional<mat4> dragged(int handle, ImVec2 from, ImVec2 to, const float* snap) const;

 private:
  struct Ray {
    vec3 start, direction;
  };
  /// A handle on the screen: a line through the points, or the area within them.
  struct Shape {
    ImVec2 points[49];
    int count = 0;
    bool filled = false;
  };

  /// `offset` is from the gizmo's centre, here and in the results below.
  ImVec2 on_screen(const vec3& offset) const;
  Ray ray_through(ImVec2 point) const;
  std::optional<vec3> on_plane(ImVec2 point, const vec3& normal) const;
  std::optional<vec3> on_handle(int handle, ImVec2 point) const;
  vec3 direction_of(int handle) const { return handle == kFacing ? to_viewer_ : axes_[handle % 3]; }
  Shape ring(int handle) const;
  Shape shape_of(int handle) const;

  std::optional<mat4> translated(int handle, ImVec2 from, ImVec2 to, const float* snap) const;
  std::optional<mat4> rotated(int handle, ImVec2 from, ImVec2 to, float step) const;
  std::optional<mat4> scaled(int handle, ImVec2 from, ImVec2 to, float step) const;

  mat4 to_clip_, from_view_, from_clip_;
  ImRect viewport_;
  Operation operation_;
  mat4 matrix_;
  vec3 center_, axes_[3], to_viewer_;
  float reach_;  ///< An axis' length in the scene, such that it is always the same on the screen.
};

}  // namespace tvc::imgui
