#include "engine/host_api/shapes.h"

#include "core/drawables/grid.h"
#include "core/drawables/spline.h"
#include "core/drawables/wire_shapes.h"
#include "core/scene/camera.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/creation.h"

using namespace tve;
using namespace tvc;

namespace {

/// Makes a `Shape`, has `set_up` give it its parameters, and puts it into the scene, built.
template <typename Shape, typename SetUp>
int create_shape(int window, int* id, SetUp set_up) {
  if (!find_window(window)) return 0;
  const auto shape = make_ref<Shape>();
  set_up(*shape);
  shape->build();
  return adopt<SceneNodeObject>(window, *shape, id);
}

const BoundingVolume& present_bounds(Object& object) {
  object.bounding_volume_update(false);
  return object.bounding_volume_get();
}

}  // namespace

int tve_utils_box_create(int window, int* box, float width, float height, float depth, float r, float g, float b,
                         float a) {
  return create_shape<Box>(window, box, [&](Box& shape) { shape.set_build_params(width, height, depth, r, g, b, a); });
}

int tve_utils_box_update_size(int window, int box, float width, float height, float depth) {
  return with<Box>(window, box, [&](Box& shape) { shape.update_size(width, height, depth); });
}

int tve_utils_box_update_size_from_bv(int window, int box, int object) {
  return with_both<Box, Object>(window, box, object,
                                [](Box& shape, Object& o) { shape.update_size_from_bv(present_bounds(o)); });
}

int tve_utils_sphere_create(int window, int* sphere, float radius, size_t segments, float r, float g, float b,
                            float a) {
  return create_shape<Sphere>(window, sphere, [&](Sphere& shape) { shape.set_params(radius, segments, r, g, b, a); });
}

int tve_utils_sphere_update_radius(int window, int sphere, float radius) {
  return with<Sphere>(window, sphere, [&](Sphere& shape) { shape.update_radius(radius); });
}

int tve_utils_sphere_update_radius_from_bv(int window, int sphere, int object) {
  return with_both<Sphere, Object>(window, sphere, object, [](Sphere& shape, Object& o) {
    shape.update_radius(present_bounds(o).get_absolute_sphere_radius());
  });
}

int tve_utils_circle_create(int window, int* circle, int plane, float radius, size_t segments, float r, float g,
                            float b, float a) {
  return create_shape<Circle>(window, circle,
                              [&](Circle& shape) { shape.set_params(plane, radius, segments, r, g, b, a); });
}

int tve_utils_circle_update_radius(int window, int circle, float radius) {
  return with<Circle>(window, circle, [&](Circle& shape) { shape.update_radius(radius); });
}

int tve_utils_line_create(int window, int* line) {
  return create_shape<Line>(window, line, [](Line&) {});
}

int tve_utils_line_set_start_position(int window, int line, float x, float y, float z) {
  return with<Line>(window, line, [&](Line& shape) {
    shape.set_start_position(x, y, z);
    shape.build();
  });
}

int tve_utils_line_set_start_color(int window, int line, float r, float g, float b, float a) {
  return with<Line>(window, line, [&](Line& shape) { shape.set_start_color(r, g, b, a); });
}

int tve_utils_line_set_end_position(int window, int line, float x, float y, float z) {
  return with<Line>(window, line, [&](Line& shape) {
    shape.set_end_position(x, y, z);
    shape.build();
  });
}

int tve_utils_line_set_end_color(int window, int line, float r, float g, float b, float a) {
  return with<Line>(window, line, [&](Line& shape) { shape.set_end_color(r, g, b, a); });
}

int tve_utils_grid_create(int window, int* grid) {
  return find_window(window) && create_default(window, scene_graph_create_default_node_grid, grid);
}

int tve_utils_grid_set_geometry_params(int window, int grid, float width, float depth, int cells_x, int cells_z) {
  return with<Grid>(window, grid, [&](Grid& shape) {
    shape.set_size(width, depth);
    shape.set_num_subdiv(cells_x, cells_z);
  });
}

int tve_utils_grid_set_lines_color(int window, int grid, float r, float g, float b, float a) {
  return with<Grid>(window, grid, [&](Grid& shape) { shape.set_lines_color(r, g, b, a); });
}

int tve_utils_grid_set_main_lines_color(int window, int grid, float r, float g, float b, float a) {
  return with<Grid>(window, grid, [&](Grid& shape) { shape.set_main_lines_color(r, g, b, a); });
}

int tve_utils_grid_set_main_x_axis_color(int window, int grid, float r, float g, float b, float a) {
  return with<Grid>(window, grid, [&](Grid& shape) { shape.set_main_x_axis_color(r, g, b, a); });
}

int tve_utils_grid_set_main_z_axis_color(int window, int grid, float r, float g, float b, float a) {
  return with<Grid>(window, grid, [&](Grid& shape) { shape.set_main_z_axis_color(r, g, b, a); });
}

int tve_utils_grid_set_display_lines_options(int window, int grid, bool main_lines, bool other_lines) {
  return with<Grid>(window, grid, [&](Grid& shape) { shape.set_display_lines_options(main_lines, other_lines); });
}

int tve_utils_create_spline(int window, int* spline) {
  return find_window(window) && create_default(window, scene_graph_create_default_node_spline, spline);
}

int tve_utils_spline_add_keyframe(int window, int spline, float time, float x, float y, float z, size_t* index) {
  return with<MiniSpline>(window, spline, [&](MiniSpline& s) { put(index, s.add_keyframe(time, x, y, z)); });
}

int tve_utils_spline_set_keyframe(int window, int spline, size_t index, float time, float x, float y, float z) {
  return with<MiniSpline>(window, spline, [&](MiniSpline& s) { return s.set_keyframe(index, time, x, y, z); });
}

int tve_utils_spline_get_value(int window, int spline, float time, float* point) {
  return point && with<MiniSpline>(window, spline, [&](MiniSpline& s) { s.get_value(time, point); });
}

int tve_utils_tripod_visualizer_camera_render(int window, int camera, int x, int y, int width, int height) {
  return with<Camera>(window, camera,
                      [&](Camera& c, Window3D& w) { return w.render_tripod_camera(&c, x, y, width, height); });
}

int tve_utils_tripod_visualizer_object_render(int window, int object) {
  return with<Object>(window, object, [](Object& o, Window3D& w) { return w.render_tripod_object(&o); });
}

int tve_utils_tripod_visualizer_camera_scale(int window, float scale) {
  return with_window(window, [&](Window3D& w) { w.tripod_camera_set_scale(scale); });
}

int tve_utils_tripod_visualizer_object_scale(int window, float scale) {
  return with_window(window, [&](Window3D& w) { w.tripod_object_set_scale(scale); });
}
