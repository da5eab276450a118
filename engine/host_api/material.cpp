#include "engine/host_api/material.h"

#include "core/render/gpu_program.h"
#include "core/render/texture.h"
#include "core/scene/material_mgr.h"
#include "engine/host_api/creation.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Material;
using tvc::Texture;

namespace {

int set_color(int material, void (Material::*set)(float, float, float, float), const float* color) {
  return color && with<Material>(material, [&](Material& m) { (m.*set)(color[0], color[1], color[2], color[3]); });
}

}  // namespace

int tve_material_create(int window, int* material) {
  return create_default(window, scene_graph_create_default_node_material, material);
}

int tve_material_get_from_name(const char* name, int* material) {
  return put_id(material, tvc::MaterialMgr::get()->get_material(name));
}

int tve_material_bind(int window, int material) {
  return with<Material>(window, material, [](Material& m, Window3D& w) { m.bind(w.get_renderer()); });
}

int tve_material_bind_ptr(tvc::Renderer* renderer, tvc::Material* material) {
  return with_pointer(renderer, material, [&](Material& m) { m.bind(renderer); });
}

// --- GPU program and textures

int tve_material_set_gpu_program(int material, int program) {
  return with<Material>(material,
                        [&](Material& m, Window3D& w) { m.set_gpu_program(find<tvc::GpuProgram>(w, program)); });
}

int tve_material_get_gpu_program(int material, int* program) {
  return with<Material>(material,
                        [&](Material& m) { put(program, m.get_gpu_program() ? m.get_gpu_program()->getid() : 0); });
}

int tve_material_get_num_textures(int material, size_t* count) {
  return with<Material>(material, [&](Material& m) { put(count, m.get_num_textures()); });
}

int tve_material_get_texture(int material, size_t index, int* texture) {
  return with<Material>(material, [&](Material& m) { return put_id(texture, m.get_texture_by_index(index)); });
}

int tve_material_add_texture(int material, int texture) {
  return with_both<Material, Texture>(0, material, texture, [](Material& m, Texture& t) { m.add_texture(&t); });
}

int tve_material_remove_texture(int material, int texture) {
  return with_both<Material, Texture>(0, material, texture,
                                      [](Material& m, Texture& t) { m.remove_texture(t.getid()); });
}

// --- Colours

int tve_material_set_ambient(int material, const float* color) {
  return set_color(material, &Material::set_ambient, color);
}

int tve_material_set_diffuse(int material, const float* color) {
  return set_color(material, &Material::set_diffuse, color);
}

int tve_material_set_specular(int material, const float* color) {
  return set_color(material, &Material::set_specular, color);
}

int tve_material_set_ambient_ptr(tvc::Material* material, float r, float g, float b, float a) {
  return with_pointer(material, [&](Material& m) { m.set_ambient(r, g, b, a); });
}

int tve_material_set_diffuse_ptr(tvc::Material* material, float r, float g, float b, float a) {
  return with_pointer(material, [&](Material& m) { m.set_diffuse(r, g, b, a); });
}

int tve_material_set_specular_ptr(tvc::Material* material, float r, float g, float b, float a, float shininess) {
  return with_pointer(material, [&](Material& m) {
    m.set_specular(r, g, b, a);
    m.set_shininess(shininess);
  });
}

int tve_material_get_ambient(int material, float* color) {
  return with<Material>(material, [&](Material& m) { put(color, m.get_ambient()); });
}

int tve_material_get_diffuse(int material, float* color) {
  return with<Material>(material, [&](Material& m) { put(color, m.get_diffuse()); });
}

int tve_material_get_specular(int material, float* color) {
  return with<Material>(material, [&](Material& m) { put(color, m.get_specular()); });
}

int tve_material_set_opacity(int material, float opacity) {
  return with<Material>(material, [&](Material& m) { m.set_opacity(opacity); });
}

int tve_material_set_opacity_ptr(tvc::Material* material, float opacity) {
  return with_pointer(material, [&](Material& m) { m.set_opacity(opacity); });
}

int tve_material_get_opacity(int material, float* opacity) {
  return with<Material>(material, [&](Material& m) { put(opacity, m.get_opacity()); });
}

int tve_material_set_shininess(int material, float shininess) {
  return with<Material>(material, [&](Material& m) { m.set_shininess(shininess); });
}

int tve_material_get_shininess(int material, float* shininess) {
  return with<Material>(material, [&](Material& m) { put(shininess, m.get_shininess()); });
}

int tve_material_use_fixed_colors(int material, bool state) {
  return with<Material>(material, [&](Material& m) { m.set_use_fixed_material_colors_state(state); });
}

int tve_material_use_fixed_colors_ptr(tvc::Material* material, bool state) {
  return with_pointer(material, [&](Material& m) { m.set_use_fixed_material_colors_state(state); });
}

int tve_material_get_use_fixed_colors_state(int material, bool* state) {
  return state && with<Material>(material, [&](Material& m) { *state = m.get_use_fixed_material_colors_state(); });
}

int tve_material_get_use_fixed_colors_state_ptr(tvc::Material* material, bool* state) {
  return with_pointer(material, [&](Material& m) { put(state, m.get_use_fixed_material_colors_state()); });
}

// --- Vulkan descriptor sets. In another window these do nothing, and return 1.

int tve_material_vk_descriptor_set_add_all_textures(int material, int set, size_t first_binding, int stages,
                                                    int sampler) {
  return with<Material>(material, [&](Material& m, Window3D& w) {
    m.vk_descriptor_set_add_all_textures(w.get_renderer(), set, first_binding, stages, sampler);
  });
}

int tve_material_vk_descriptor_set_add_texture(int material, int set, size_t texture_index, size_t binding, int stages,
                                               int sampler, size_t* resource) {
  return with<Material>(material, [&](Material& m, Window3D& w) {
    m.vk_descriptor_set_add_texture(w.get_renderer(), set, texture_index, binding, stages, sampler, resource);
  });
}

int tve_material_vk_descriptor_set_update_all_textures(int material) {
  return with<Material>(material,
                        [](Material& m, Window3D& w) { m.vk_descriptor_set_update_all_textures(w.get_renderer()); });
}

int tve_material_vk_descriptor_set_copy(int source, int destination) {
  return with_both<Material, Material>(0, source, destination,
                                       [](Material& from, Material& to) { from.vk_descriptor_set_copy_to(&to); });
}

int tve_material_vk_descriptor_set_bind(int material) {
  return with<Material>(material, [](Material& m, Window3D& w) { m.vk_descriptor_set_bind(w.get_renderer()); });
}
