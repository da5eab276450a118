#pragma once

#include <cstddef>

#include "core/math/vec.h"

namespace tvc {

class Camera;
class Object;

struct Ray {
  vec4 origin;
  vec4 direction{0, 0, -1, 0};
};

struct RayIntersection {
  Object* object = nullptr;
  vec4 point;
  /// In lengths of the ray's direction.
  float distance = 0;
  std::size_t triangle_index = 0;
  bool hit = false;
};

/// Picking: from a pixel to a ray, and from a ray to a triangle.
class RayCaster {
 public:
  /// The world-space ray, of unit length, through a window position whose y grows downwards as the mouse's does. It
  /// starts at the eye, or for the orthographic form on the near plane. 0 without a camera or a viewport.
  static int get_ray(const Camera* camera, int x, int y, Ray& ray);
  static int get_ray_ortho_cam(const Camera* camera, int x, int y, Ray& ray);

  /// Finds the nearest triangle of a mesh in front of the ray's origin, whichever way it faces. On a miss, and for an
  /// object that is no mesh, gives 0 and leaves `result` alone. `test_sphere` tries the bounding sphere first.
  static int cast_ray_object_v2(const Ray& ray, Object* object, RayIntersection& result, bool test_sphere);
};

}  // namespace tvc
