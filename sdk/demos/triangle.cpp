#include "sdk/demos/triangle.h"

#include "core/mesh/generators/triangle.h"

void QZ_Demo_Triangle::init_triangle() {
  triangle_ = new tvc::MeshTriangle;
  resources.add_mesh(triangle_);
  triangle_->build();
  QZ_Demo_Triangle::demo_resize();
}

bool QZ_Demo_Triangle::demo_resize() {
  const float right = width / 2, top = height / 2;  // Whole pixels.
  triangle_->set_vertex_position(0, {-right, -top, 0, 1});
  triangle_->set_vertex_position(1, {0, top, 0, 1});
  triangle_->set_vertex_position(2, {right, -top, 0, 1});
  return true;
}
