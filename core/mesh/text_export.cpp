#include <fstream>

#include "core/mesh/mesh.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::string_view kDeclarations =
    "\ntypedef struct MeshVertexStruct {"
    "\n\tfloat x, y, z; // Position"
    "\n\tfloat nx, ny, nz; // Normal"
    "\n\tfloat u, v; // UV Map"
    "\n} MeshVertex;"
    "\n\ntypedef struct MeshFaceStruct {"
    "\n\tlong a, b, c; // Vertices list indexes"
    "\n\tint material_index;"
    "\n} MeshFace;";

}  // namespace

int Mesh::export_to_c(const char* path) const {
  if (!path) return 0;
  std::ofstream file(path, std::ios::app);
  if (!file) return 0;

  file << kDeclarations << "\n\nstatic MeshVertex vertices_list[] = {";
  for (size_t i = 0; i < data().get_num_vertices(); ++i) {
    const auto [p, uv, n, color] = data().get_vertex_v2(i);
    file << utils::format("\n\t{%ff,%ff,%ff,%ff,%ff,%ff,%ff,%ff},", p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y);
  }
  file << "\n};\n\nstatic MeshFace faces_list[] = {";
  for (size_t i = 0; i < data().get_num_faces(); ++i) {
    const auto [a, b, c] = data().get_face_indices(i).value_or(FaceU32());
    file << utils::format("\n\t{%u,%u,%u,0},", a, b, c);
  }
  file << "\n};";
  file.close();
  return file.good();
}

void Mesh::dump_all_vertices() {
  simple_tracef("Dump vertices - object: %s (id: %d)", get_name(), getid());
  simple_tracef("# of vertices: %zu", get_num_vertices());
  for (size_t i = 0; i < get_num_vertices(); ++i) {
    const vec4 p = get_vertex_position(i);
    simple_tracef("vertex %zu: <%.3f ; %.3f ; %.3f>", i, p.x, p.y, p.z);
  }
}

void Mesh::dump_all_faces() {
  simple_tracef("Dump faces - object: %s (id: %d)", get_name(), getid());
  simple_tracef("# of faces: %zu", get_num_faces());
  for (size_t i = 0; i < data().get_num_triangles(); ++i) {
    const auto [a, b, c] = *data().get_face_indices(i);
    simple_tracef("face %zu: <%u ; %u ; %u>", i, a, b, c);
  }
}

}  // namespace tvc
