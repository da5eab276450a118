#include "sdk/demos/resources.h"

#include <array>

#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"
#include "sdk/runtime/globals.h"

using namespace tvc;

namespace {

constexpr vec4 kPanelEdge{0.1f, 0.1f, 0.15f, 0.5f}, kPanelMiddle{0.1f, 0.1f, 0.15f, 0.7f};

void color_corners(MeshQuad& quad, const std::array<vec4, 4>& colors) {
  for (size_t i = 0; const vec4& color : colors) quad.set_vertex_color(i++, color);
}

void set_polygon_mode(Renderer& renderer, RENDERER_POLYGON_MODE mode) {
  renderer.rasterizer_set_polygon_mode(POLYGON_FACE_FRONT_AND_BACK, mode);
  renderer.rasterizer_apply_state();
}

}  // namespace

Ref<MeshQuad> make_quad(float width, float height) {
  auto quad = make_ref<MeshQuad>();
  quad->set_build_params(width, height);
  quad->build();
  return quad;
}

void fit_pixel_camera(Camera& camera, int width, int height) {
  camera.set_viewport(0, 0, width, height);
  camera.build_projection_ortho(-width / 2.0f, width / 2.0f, -height / 2.0f, height / 2.0f, 1, 10);
  camera.set_view_params({0, 0, 4, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
}

void DemoResources::init_common_resources() {
  camera_ortho = make_ref<Camera>();
  fit_pixel_camera(*camera_ortho, demo_.width, demo_.height);

  camera_3d = make_ref<Camera>();
  camera_3d_set_projection_params(60, 0.1f, 1000);
  camera_3d->set_view_params({0, 10, 20, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});

  quad = make_quad(demo_.width, demo_.height);
  color_corners(*quad, {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}});
  osi_quad = make_quad(QZ.osi_quad_width, demo_.height);
  color_corners(*osi_quad, {kPanelEdge, kPanelMiddle, kPanelMiddle, kPanelEdge});
  fullscreen_quad = make_quad(demo_.width, demo_.height);
}

void DemoResources::resize_common_resources() {
  fit_pixel_camera(*camera_ortho, demo_.width, demo_.height);
  camera_3d_set_projection_params(camera_3d->get_fov(), camera_3d->get_znear(), camera_3d->get_zfar());
  quad->update_params(demo_.width, demo_.height);
  osi_quad->update_params(QZ.osi_quad_width, demo_.height);
}

void DemoResources::free_common_resources() {
  Renderer* renderer = demo_.renderer;
  mesh_killall();
  vulkan_materials_.clear();
  for (Texture* texture : texture_pool_) TextureMgr::get()->release_resource(renderer, texture);
  texture_pool_.clear();
  for (GpuProgram* program : gpu_program_pool_) GpuProgramMgr::get()->release_resource(renderer, program);
  gpu_program_pool_.clear();
  for (Ref<Camera>* camera : {&camera_3d, &camera_ortho}) camera->reset(renderer);
  for (Ref<MeshQuad>* mesh : {&quad, &osi_quad, &fullscreen_quad}) mesh->reset(renderer);
}

void DemoResources::camera_3d_set_projection_params(float fov, float znear, float zfar) {
  if (!camera_3d) return;
  const float aspect = demo_.height > 0 ? float(demo_.width) / demo_.height : 1;
  camera_3d->build_projection_persp(fov, aspect, znear, zfar);
  camera_3d->set_viewport(0, 0, demo_.width, demo_.height);
}

void DemoResources::wireframe() { set_polygon_mode(*demo_.renderer, POLYGON_MODE_LINE); }
void DemoResources::solid() { set_polygon_mode(*demo_.renderer, POLYGON_MODE_FILL); }
