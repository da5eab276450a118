// How an object is drawn: its material, its automatic uniforms and its helpers.

#include "core/render/gpu_program_data.h"
#include "core/render/renderer.h"
#include "core/scene/material.h"
#include "core/scene/object.h"
#include "core/scene/object_helpers.h"

namespace tvc {
namespace {

/// The automatic uniforms of the camera, which objects send only when told to.
[[gnu::noinline]] void send_camera_uniforms(Renderer& renderer, const GpuProgramData::Uniforms& program,
                                            const mat4& projection, const mat4& view) {
  using enum BuiltInUniform;
  const unsigned wanted = program.wanted_built_in_uniforms();
  const auto wants = [&](BuiltInUniform uniform) { return wanted & GpuProgramData::built_in_uniform_bit(uniform); };
  if (wants(kView)) program.set_built_in_uniform(kView, view.ptr());
  if (wants(kProjection)) program.set_built_in_uniform(kProjection, projection.ptr());
  if (wants(kViewProjection))
    program.set_built_in_uniform(kViewProjection, renderer.view_projection(projection, view).ptr());
  if (wants(kViewport)) {
    int x = 0, y = 0, width = 0, height = 0;
    renderer.get_viewport(nullptr, &x, &y, &width, &height);
    program.set_built_in_uniform(kViewport, vec4(x, y, width, height).ptr());
  }
}

}  // namespace

void Object::render(Renderer* renderer, Node* start) {
  Node::render(renderer, start);
  render_helpers(renderer);
}

// What runs for every object drawn is marked hot, which keeps it together with the rest of the draw and the rare
// cases out of its way.

[[gnu::hot]] void Object::render_with_material(Renderer* renderer, Material* material) {
  if (!renderer) [[unlikely]]
    return;
  if (material) [[unlikely]]
    material->bind(renderer);

  GpuProgramData* program = renderer->gpu_program_get_active_program();
  const bool opengl = renderer->get_api_type() == API3D_OPENGL;
  const bool fixed_texturing = opengl && !program && material && material->get_num_textures() > 0;
  bool legacy = true;
  if (opengl && program) [[likely]] {
    legacy = !program->get_use_generic_vertex_attribs_state();
    set_opengl_2_3_rendering_states(legacy, nullptr);
  }

  if (fixed_texturing) [[unlikely]]
    renderer->set_texture2d_state(true);
  bind_gpu_program_uniforms(renderer, program, legacy);
  render_geometry(renderer);
  if (material) [[unlikely]]
    material->unbind(renderer);
  if (fixed_texturing) [[unlikely]]
    renderer->set_texture2d_state(false);
}

[[gnu::hot]] void Object::render_geometry(Renderer* renderer) {
  if (!renderer || !get_render_state()) [[unlikely]]
    return;
  render_geometry_prepare(renderer);
  render_geometry_draw(renderer);
  render_geometry_finish(renderer);
}

[[gnu::always_inline]] inline void Object::send_automatic_uniforms(Renderer& renderer, GpuProgramData& locked_program) {
  const GpuProgramData::Uniforms program = locked_program.uniforms_held_by_caller();
  // Mostly the program reads only the product of all three matrices, and the local transform serves.
  constexpr unsigned kProductOnly = GpuProgramData::built_in_uniform_bit(BuiltInUniform::kModelViewProjection);
  if (program.wanted_built_in_uniforms() != kProductOnly || get_parent()) [[unlikely]]
    return send_each_automatic_uniform(renderer, locked_program);
  const mat4* projection = renderer.get_projection_matrix();
  const mat4* view = renderer.get_view_matrix();
  if (!projection || !view) [[unlikely]]
    return;
  // The camera's product is shared by every object drawn until the camera changes.
  program.set_built_in_uniform(BuiltInUniform::kModelViewProjection,
                               (renderer.view_projection(*projection, *view) * get_transform()).ptr());
}

void Object::send_each_automatic_uniform(Renderer& renderer, GpuProgramData& locked_program) {
  const GpuProgramData::Uniforms program = locked_program.uniforms_held_by_caller();
  // Only what the program reads is computed.
  const unsigned wanted = program.wanted_built_in_uniforms();
  const mat4* projection = renderer.get_projection_matrix();
  const mat4* view = renderer.get_view_matrix();
  if (wanted == 0 || !projection || !view) return;

  using enum BuiltInUniform;
  constexpr auto bit = GpuProgramData::built_in_uniform_bit;
  const mat4 model = get_absolute_transform();
  if (wanted & bit(kModelViewProjection)) {
    program.set_built_in_uniform(kModelViewProjection, (renderer.view_projection(*projection, *view) * model).ptr());
  }
  if (wanted & bit(kModel)) program.set_built_in_uniform(kModel, model.ptr());
  if (wanted & bit(kModelView)) program.set_built_in_uniform(kModelView, (*view * model).ptr());
  constexpr unsigned kCamera = bit(kView) | bit(kProjection) | bit(kViewProjection) | bit(kViewport);
  if (send_camera_matrices_ && (wanted & kCamera)) send_camera_uniforms(renderer, program, *projection, *view);
}

[[gnu::noinline]] void Object::load_fixed_matrices(Renderer& renderer) {
  const mat4* projection = renderer.get_projection_matrix();
  const mat4* view = renderer.get_view_matrix();
  if (projection && view)
    renderer.gl2_matrix_load(projection->ptr(), view->ptr(), get_absolute_transform().ptr(), nullptr);
}

[[gnu::hot]] void Object::bind_gpu_program_uniforms(Renderer* renderer, GpuProgramData* program, bool fixed_matrices) {
  if (!renderer) [[unlikely]]
    return;
  if (fixed_matrices && renderer->get_api_type() == API3D_OPENGL) [[unlikely]]
    load_fixed_matrices(*renderer);
  if (program) [[likely]] {
    // One hold of the lock for the values and their upload, so that what is sent for this object is all its own, even
    // while another window draws the same program.
    const auto uniforms = program->lock_uniforms_for_upload(*renderer);
    send_automatic_uniforms(*renderer, *program);
    renderer->gpu_program_bind_uniforms(program);
  }
}

void Object::_update_automatic_uniforms(Renderer* renderer, GpuProgramData* program, bool /*fixed_matrices*/) {
  if (!renderer || !program) return;
  const auto uniforms = program->lock_uniforms();
  send_automatic_uniforms(*renderer, *program);
}

void Object::set_use_fixed_mvp_matrices_state(bool state, Node* start) {
  use_fixed_matrices_ = state;
  for_each_child<Object>(start, [&](Object& child) { child.set_use_fixed_mvp_matrices_state(state, &child); });
}

void Object::set_use_gl2_vertex_array_state(bool state, Node* start) {
  use_gl2_vertex_array_ = state;
  for_each_child<Object>(start, [&](Object& child) { child.set_use_gl2_vertex_array_state(state, &child); });
}

void Object::set_use_generic_vertex_attribs_state(bool state, Node* start) {
  use_generic_attribs_ = state;
  for_each_child<Object>(start, [&](Object& child) { child.set_use_generic_vertex_attribs_state(state, &child); });
}

void Object::set_opengl_2_3_rendering_states(bool legacy, Node* start) {
  use_fixed_matrices_ = use_gl2_vertex_array_ = legacy;
  use_generic_attribs_ = !legacy;
  for_each_child<Object>(start, [&](Object& child) { child.set_opengl_2_3_rendering_states(legacy, &child); });
}

ObjectHelpers& Object::helpers() {
  if (!helpers_) helpers_ = std::make_unique<ObjectHelpers>();
  return *helpers_;
}

void Object::draw_helpers(Renderer* renderer) {
  if (!get_render_state()) return;
  if (helpers_->show_grid) display_grid(renderer);
  if (helpers_->show_tripod) display_tripod(renderer);
}

void Object::set_display_tripod_state(bool state, Node* start) {
  if (state || helpers_) helpers().show_tripod = state;
  for_each_child<Object>(start, [&](Object& child) { child.set_display_tripod_state(state, &child); });
}

void Object::set_tripod_size(float x, float y, float z, Node* start) {
  helpers().set_tripod_size({x, y, z});
  for_each_child<Object>(start, [&](Object& child) { child.set_tripod_size(x, y, z, &child); });
}

void Object::display_tripod(Renderer* renderer, Node* start) {
  helpers().draw_tripod(renderer, get_absolute_transform());
  for_each_child<Object>(start, [&](Object& child) { child.display_tripod(renderer, &child); });
}

void Object::set_display_grid_state(bool state, Node* start) {
  if (state || helpers_) helpers().show_grid = state;
  for_each_child<Object>(start, [&](Object& child) { child.set_display_grid_state(state, &child); });
}

void Object::set_grid_params(float size_x, float size_z, int divisions_x, int divisions_z, bool lines, bool border) {
  helpers().set_grid(size_x, size_z, divisions_x, divisions_z, lines, border);
}

void Object::display_grid(Renderer* renderer, Node* start) {
  helpers().draw_grid(renderer, get_absolute_transform());
  for_each_child<Object>(start, [&](Object& child) { child.display_grid(renderer, &child); });
}

}  // namespace tvc
