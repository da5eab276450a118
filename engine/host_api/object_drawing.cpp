#include "engine/host_api/object_drawing.h"

#include "core/render/renderer.h"
#include "core/runtime/text.h"
#include "core/scene/material_mgr.h"
#include "core/scene/object.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Object;
using tvc::Renderer;

namespace {

using DrawStep = void (Object::*)(Renderer*);

int draw(int window, int object, DrawStep step) {
  return with<Object>(window, object, [&](Object& o, Window3D& w) { (o.*step)(w.get_renderer()); });
}

int draw(Renderer* renderer, Object* object, DrawStep step) {
  return with_pointer(renderer, object, [&](Object& o) { (o.*step)(renderer); });
}

/// A state of an object and of all objects below it.
using TreeState = void (Object::*)(bool, tvc::Node*);

int set_in_tree(int object, TreeState set, bool state) {
  return with<Object>(object, [&](Object& o) { (o.*set)(state, &o); });
}

int set_in_tree(Object* object, TreeState set, bool state) {
  return with_pointer(object, [&](Object& o) { (o.*set)(state, &o); });
}

void display_tripod(Object& object, Renderer* renderer, float x, float y, float z) {
  object.set_tripod_size(x, y, z);
  object.display_tripod(renderer);
}

tvc::Material* find_material(int id) {
  return tvc::node_cast<tvc::Material>(tvc::MaterialMgr::get()->get_resource(id));
}

}  // namespace

int tve_object_render(int window, int object) {
  return with<Object>(window, object, [](Object& o, Window3D& w) { o.render(w.get_renderer(), &o); });
}

int tve_object_render_ptr(tvc::Renderer* renderer, tvc::Object* object) {
  return with_pointer(renderer, object, [&](Object& o) { o.render(renderer, &o); });
}

int tve_object_render_geometry(int window, int object) { return draw(window, object, &Object::render_geometry); }

int tve_object_render_geometry_ptr(tvc::Renderer* renderer, tvc::Object* object) {
  return draw(renderer, object, &Object::render_geometry);
}

int tve_object_render_geometry_prepare(int window, int object) {
  return draw(window, object, &Object::render_geometry_prepare);
}

int tve_object_render_geometry_prepare_ptr(tvc::Renderer* renderer, tvc::Object* object) {
  return draw(renderer, object, &Object::render_geometry_prepare);
}

int tve_object_render_geometry_draw(int window, int object) {
  return draw(window, object, &Object::render_geometry_draw);
}

int tve_object_render_geometry_finish(int window, int object) {
  return draw(window, object, &Object::render_geometry_finish);
}

int tve_object_update_automatic_uniforms(int window, int object) {
  return with<Object>(window, object, [](Object& o, Window3D& w) {
    Renderer* renderer = w.get_renderer();
    if (renderer)
      o.bind_gpu_program_uniforms(renderer, renderer->gpu_program_get_active_program(),
                                  o.get_use_fixed_mvp_matrices_state());
  });
}

int tve_object_set_automatic_uniform_state(int object, int state, const char* kinds) {
  return kinds && with<Object>(object, [&](Object& o) {
           if (tvc::utils::contains(kinds, "camera")) o.automatic_uniform_send_camera_matrices(state != 0);
         });
}

// --- States of an object and of all objects below it

int tve_object_set_use_fixed_mvp_matrices_state(int object, bool state) {
  return set_in_tree(object, &Object::set_use_fixed_mvp_matrices_state, state);
}

int tve_object_set_use_fixed_mvp_matrices_state_ptr(tvc::Object* object, bool state) {
  return set_in_tree(object, &Object::set_use_fixed_mvp_matrices_state, state);
}

int tve_object_use_gl2_vertex_array(int object, bool state) {
  return set_in_tree(object, &Object::set_use_gl2_vertex_array_state, state);
}

int tve_object_use_gl2_vertex_array_ptr(tvc::Object* object, bool state) {
  return set_in_tree(object, &Object::set_use_gl2_vertex_array_state, state);
}

int tve_object_use_generic_vertex_attribs(int object, bool state) {
  return set_in_tree(object, &Object::set_use_generic_vertex_attribs_state, state);
}

int tve_object_use_old_opengl(int object, bool state) {
  return set_in_tree(object, &Object::set_opengl_2_3_rendering_states, state);
}

int tve_object_set_tessellation_state(int object, bool state) {
  return set_in_tree(object, &Object::set_tessellation_state, state);
}

int tve_object_set_tessellation_state_ptr(tvc::Object* object, bool state) {
  return set_in_tree(object, &Object::set_tessellation_state, state);
}

// --- The tripod (the object's three axes in red, green and blue) and the grid. Both need OpenGL's fixed pipeline.

int tve_object_set_display_tripod_state(int object, bool state) {
  return with<Object>(object, [&](Object& o) { o.set_display_tripod_state(state); });
}

int tve_object_set_display_tripod_state_ptr(tvc::Object* object, bool state) {
  return with_pointer(object, [&](Object& o) { o.set_display_tripod_state(state); });
}

int tve_object_set_tripod_size(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.set_tripod_size(x, y, z); });
}

int tve_object_set_tripod_size_ptr(tvc::Object* object, float x, float y, float z) {
  return with_pointer(object, [&](Object& o) { o.set_tripod_size(x, y, z); });
}

int tve_object_display_tripod(int window, int object, float x, float y, float z) {
  return with<Object>(window, object, [&](Object& o, Window3D& w) { display_tripod(o, w.get_renderer(), x, y, z); });
}

int tve_object_display_tripod_ptr(tvc::Renderer* renderer, tvc::Object* object, float x, float y, float z) {
  return with_pointer(renderer, object, [&](Object& o) { display_tripod(o, renderer, x, y, z); });
}

int tve_object_set_display_grid_state(int object, bool state) {
  return with<Object>(object, [&](Object& o) { o.set_display_grid_state(state); });
}

int tve_object_set_display_grid_state_ptr(tvc::Object* object, bool state) {
  return with_pointer(object, [&](Object& o) { o.set_display_grid_state(state); });
}

int tve_object_set_grid_params(int object, float size_x, float size_z, int divisions_x, int divisions_z, bool lines,
                               bool border) {
  return with<Object>(object,
                      [&](Object& o) { o.set_grid_params(size_x, size_z, divisions_x, divisions_z, lines, border); });
}

int tve_object_set_grid_params_ptr(tvc::Object* object, float size_x, float size_z, int divisions_x, int divisions_z,
                                   bool lines, bool border) {
  return with_pointer(object,
                      [&](Object& o) { o.set_grid_params(size_x, size_z, divisions_x, divisions_z, lines, border); });
}

int tve_object_display_grid(int window, int object) {
  return with<Object>(window, object, [](Object& o, Window3D& w) { o.display_grid(w.get_renderer()); });
}

int tve_object_display_grid_ptr(tvc::Renderer* renderer, tvc::Object* object) {
  return with_pointer(renderer, object, [&](Object& o) { o.display_grid(renderer); });
}

// --- Materials

int tve_object_get_num_materials(int object, size_t* count) {
  return count && with<Object>(object, [&](Object& o) { *count = o.get_num_materials(); });
}

int tve_object_get_material(int object, size_t index, int* material) {
  return material && with<Object>(object, [&](Object& o) { return put_id(material, o.get_material_by_index(index)); });
}

int tve_object_add_material(int object, int material) {
  return with<Object>(object, [&](Object& o) { return o.add_material(find_material(material)); });
}

int tve_object_remove_material(int object, int material) {
  return with<Object>(object, [&](Object& o) { return o.remove_material(find_material(material)); });
}

int tve_object_remove_all_materials(int object) {
  return with<Object>(object, [](Object& o, Window3D& w) { o.remove_all_materials(w.get_renderer()); });
}

int tve_object_set_all_materials_texture_unit_offset(int object, size_t offset) {
  return with<Object>(object, [&](Object& o) { o.set_all_materials_texture_unit_offset(offset, &o); });
}
