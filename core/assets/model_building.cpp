#include "core/assets/model_building.h"

#include <algorithm>

#include "core/runtime/log.h"
#include "core/runtime/system.h"
#include "core/runtime/text.h"
#include "core/scene/material_mgr.h"

namespace tvc {

std::string model_memory_fault(std::uint64_t triangles) {
  const std::optional<std::uint64_t> left = utils::get_memory_left();
  const std::uint64_t bytes = triangles * kLoadedTriangleBytes;
  if (!left || bytes <= *left) return "";
  return utils::format("its %llu triangles need %s of memory, and %s is free",
                       static_cast<unsigned long long>(triangles), utils::in_megabytes(bytes).c_str(),
                       utils::in_megabytes(*left).c_str());
}

Mesh* add_mesh(Model& model, std::size_t num_vertices, std::size_t num_faces) {
  // A mesh of vertices of its own (as STL's are) takes a triangle's memory for every three.
  if (const std::string fault = model_memory_fault(std::max(num_faces, num_vertices / 3)); !fault.empty()) {
    tracef_error("Model %s - a mesh of %zu vertices: %s", model.get_name(), num_vertices, fault.c_str());
    return nullptr;
  }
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
