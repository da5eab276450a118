#pragma once

// What the loaders share.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "core/drawables/model.h"
#include "core/mesh/mesh.h"
#include "core/scene/material.h"

namespace tvc {

inline constexpr vec4 kLoadedVertexColour{1, 1, 1, 1};

/// The most memory that a triangle takes while a model loads: its corners as a file gives them, three vertices and a
/// face of a mesh, and what the renderer makes of them.
inline constexpr std::uint64_t kLoadedTriangleBytes = 650;

/// Why a model of `triangles` triangles does not fit in what the process's address-space limit leaves, or "". It is
/// asked once for a model, before its file is parsed; without a limit, the mesh allocations that fail say so.
/// The triangles are counted only under a limit.
std::string model_memory_fault(const std::function<std::uint64_t()>& count_triangles);

/// Adds a mesh with this many vertices and triangles to the model. Null, logged, when they cannot be allocated.
Mesh* add_mesh(Model& model, std::size_t num_vertices, std::size_t num_faces);

/// Writes a whole vertex, which must exist, in either layout.
inline void set_vertex(MeshData& data, std::size_t index, const Vertex& vertex) {
  if (Vertex* vertices = data.get_vertex_ptr()) {
    vertices[index] = vertex;
    return;
  }
  data.set_position(index, vertex.position);
  data.set_uv0(index, vertex.uv0);
  data.set_normal(index, vertex.normal);
  data.set_color(index, vertex.color);
}

/// Gives a face its material, and the mesh too if it lacks it.
void set_face_material(Mesh& mesh, std::size_t face, Material& material);

/// Adds materials to a model unless it has one of the same name. The model's names are gathered once, so that a file
/// of many materials takes time in proportion to their number. Nothing else may change the model's materials meanwhile.
class ModelMaterials {
 public:
  explicit ModelMaterials(Model& model);
  void add(Material& material);

 private:
  Model& model_;
  std::unordered_set<std::string> names_;
};

/// A material as a file describes it.
struct MaterialValues {
  std::string name;
  vec3 ambient, diffuse, specular;
  float shininess = 1;
  float opacity = 1;
  std::vector<std::string> texture_files;  ///< Empty names are passed over.
};

/// A new material of the material manager, for the model being loaded. Every load makes its own: a name is only
/// known within the model that the file builds, so that two files that both name a material never share it, its
/// textures or the textures that failed to load.
Material& create_material(const MaterialValues& values);

/// The shininess for the specular exponent of an MTL file, which runs to 1000.
float shininess_of_mtl_exponent(float exponent);

}  // namespace tvc
