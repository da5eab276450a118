#pragma once

#include "core/scene/geometry_object.h"

namespace tvc {

/// The axes and the grid that any object can show. OpenGL's fixed pipeline draws them, so they appear neither in a
/// core profile nor with another renderer.
class ObjectHelpers {
 public:
  ObjectHelpers();

  void set_tripod_size(const vec3& size);
  void set_grid(float size_x, float size_z, int divisions_x, int divisions_z, bool lines, bool border);
  void draw_tripod(Renderer* renderer, const mat4& transform);
  void draw_grid(Renderer* renderer, const mat4& transform);
  void cleanup(Renderer* renderer);

  bool show_tripod = false;
  bool show_grid = false;

 private:
  GeometryObject axes_;
  GeometryObject grid_lines_;
  GeometryObject grid_border_;
};

}  // namespace tvc
