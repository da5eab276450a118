#include "core/assets/loaders.h"
#include "core/assets/model_building.h"
#include "core/assets/obj_reader.h"

namespace tvc {
namespace {

/// An index outside the list, which is not empty, reads its first element.
const vec3& element(const std::vector<vec3>& list, int index) {
  const std::size_t position = static_cast<std::size_t>(index) - 1;
  return list[position < list.size() ? position : 0];
}

class ModelBuilder {
 public:
  ModelBuilder(const OBJ_Model& file, Model& model) : file_(file), model_(model), materials_(file.materials.size()) {}

  void build_model() {
    ModelMaterials model_materials(model_);
    for (std::size_t i = 0; i < materials_.size(); ++i) {
      if (file_.materials[i].face_count > 0) model_materials.add(material(i));
    }
    for (const OBJ_Group& group : file_.groups) {
      if (!group.triangles.empty() && !file_.positions.empty()) build_mesh(group);
    }
  }

 private:
  /// Built at its first use.
  Material& material(std::size_t index) {
    if (!materials_[index]) {
      const OBJ_Material& m = file_.materials[index];
      materials_[index] = &create_material({m.name,
                                            m.ambient,
                                            m.diffuse,
                                            m.specular,
                                            shininess_of_mtl_exponent(m.specular_exponent),
                                            m.opacity,
                                            {m.texture_files.begin(), m.texture_files.end()}});
    }
    return *materials_[index];
  }

  /// A face without one takes the first material that the file names, if it names any.
  Material& material_of(const OBJ_Triangle& triangle) {
    if (triangle.material != OBJ_Triangle::kNoMaterial) return material(triangle.material);
    return material(materials_.size() > 1 ? 1 : 0);
  }

  Vertex vertex_of(const OBJ_Corner& corner) const {
    Vertex vertex{.position = element(file_.positions, corner.position), .color = kLoadedVertexColour};
    if (!file_.texcoords.empty()) vertex.uv0 = element(file_.texcoords, corner.texcoord);
    if (!file_.normals.empty()) vertex.normal = {element(file_.normals, corner.normal), 0};
    return vertex;
  }

  void build_mesh(const OBJ_Group& group) {
    Mesh* mesh = add_mesh(model_, 3 * group.triangles.size(), group.triangles.size());
    if (!mesh) return;
    mesh->set_name(group.name.c_str());
    MeshData& data = mesh->data();
    const std::span<vec4> face_normals = data.get_face_normals();

    for (unsigned face = 0; face < group.triangles.size(); ++face) {
      const OBJ_Triangle& triangle = group.triangles[face];
      Vertex v[] = {vertex_of(triangle.corners[0]), vertex_of(triangle.corners[1]), vertex_of(triangle.corners[2])};
      if (file_.normals.empty()) {
        const vec4 normal = (v[2].position - v[1].position).cross(v[0].position - v[1].position);
        face_normals[face] = v[0].normal = v[1].normal = v[2].normal = {normal.get_vec3().normalized(), 0};
      } else {
        face_normals[face] = {(v[0].normal + v[1].normal + v[2].normal).get_vec3() / 3, 0};
      }
      for (unsigned corner = 0; corner < 3; ++corner) set_vertex(data, 3 * face + corner, v[corner]);
      data.set_face_indices(face, 3 * face, 3 * face + 1, 3 * face + 2);
      set_face_material(*mesh, face, material_of(triangle));
    }
  }

  const OBJ_Model& file_;
  Model& model_;
  std::vector<Material*> materials_;
};

}  // namespace

Loader3D_OBJ::Loader3D_OBJ() {
  set_identity(PLUGIN_TYPE_LOADER_3D, "ObjLoaderV1", "OBJ 3D loader (core plugin).", {0, 1, 0});
}

int Loader3D_OBJ::load_from_file(Model* model, const char* path) {
  if (!model || !path) return 0;
  const std::optional<std::string> full_path = full_path_of_type(path, "obj");
  if (!full_path) {
    tracef_error("%s", refused_obj_name(get_model_dir() + std::string(path)).c_str());
    return 0;
  }
  const FileReader read = [this](const std::string& file_path) { return read_file(file_path); };
  const std::optional<OBJ_Model> file = read_obj_file(*full_path, get_model_dir(), read);
  if (!file) return 0;

  tracef("# of positions: %zu", file->positions.size());
  tracef("# of texccords: %zu", file->texcoords.size());
  tracef("# of normals: %zu", file->normals.size());
  tracef("# of faces: %zu", file->face_count);
  tracef("# of meshes: %zu", file->groups.size());
  tracef("# of materials: %zu", file->materials.size());
  ModelBuilder(*file, *model).build_model();
  return 1;
}

}  // namespace tvc
