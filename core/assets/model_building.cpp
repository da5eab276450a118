#include "core/assets/model_building.h"

#include <algorithm>

#include "core/runtime/log.h"
#include "core/runtime/system.h"
#include "core/runtime/text.h"
#include "core/scene/material_mgr.h"

namespace tvc {

std::string model_memory_fault(const std::function<std::uint64_t()>& count_triangles) {
  const std::optional<std::uint64_t> left = utils::get_address_space_left();
  if (!left) return "";
  const std::uint64_t triangles = count_triangles(), bytes = triangles * kLoadedTriangleBytes;
  if (bytes <= *left) return "";
  return utils::format("its %llu triangles need %s of memory, and the address-space limit leaves %s",
                       static_cast<unsigned long long>(triangles), utils::in_megabytes(bytes).c_str(),
                       utils::in_megabytes(*left).c_str());
}

Mesh* add_mesh(Model& model, std::size_t num_vertices, std::size_t num_faces) {
  const Ref<Mesh> mesh(model.create_mesh());
  mesh->set_vertex_alloc_params_num_vertices(num_vertices);
  if (!mesh->alloc_vertex_data() || (num_faces > 0 && !mesh->alloc_face_data(num_faces, false))) return nullptr;
  model.add_child(mesh.get());
  return mesh.get();
}

void set_face_material(Mesh& mesh, std::size_t face, Material& material) {
  const std::span<int> ids = mesh.data().get_face_materials();
  ids[face] = material.get_id();
  if (face == 0 || ids[face - 1] != ids[face]) mesh.add_material(&material);
}

ModelMaterials::ModelMaterials(Model& model) : model_(model) {
  for (std::size_t i = 0; i < model.get_num_materials(); ++i)
    names_.emplace(model.get_material_by_index(i)->get_name());
}

void ModelMaterials::add(Material& material) {
  if (names_.emplace(material.get_name()).second) model_.add_material(&material);
}

Material& create_material(const MaterialValues& values) {
  Material& material = *MaterialMgr::get()->create_material(values.name.c_str());
  material.set_ambient(values.ambient.x, values.ambient.y, values.ambient.z, 1);
  material.set_diffuse(values.diffuse.x, values.diffuse.y, values.diffuse.z, 1);
  material.set_specular(values.specular.x, values.specular.y, values.specular.z, 1);
  material.set_shininess(values.shininess);
  material.set_opacity(values.opacity);
  for (const std::string& file : values.texture_files) material.async_loading_add_texture_filename(file.c_str());
  return material;
}

float shininess_of_mtl_exponent(float exponent) {
  const float shininess = exponent / 1000 * 128;
  return shininess == 0 ? 1 : shininess;
}

}  // namespace tvc
