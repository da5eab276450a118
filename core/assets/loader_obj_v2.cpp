#include <tiny_obj_loader.h>

#include <exception>
#include <fstream>
#include <sstream>

#include "core/assets/loaders.h"
#include "core/assets/model_building.h"
#include "core/assets/obj_reader.h"
#include "core/runtime/files.h"

namespace tvc {
namespace {

struct ObjFile {
  tinyobj::attrib_t attributes;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
};

void log_material(const Plugin& log, const tinyobj::material_t& m) {
  for (const auto& [name, c] : {std::pair{"Ka", &m.ambient[0]},
                                {"Kd", m.diffuse},
                                {"Ks", m.specular},
                                {"Tr", m.transmittance},
                                {"Ke", m.emission}}) {
    log.tracef("  material.%s = (%f, %f ,%f)", name, c[0], c[1], c[2]);
  }
  for (const auto& [name, value] : {std::pair{"Ns", m.shininess}, {"Ni", m.ior}, {"dissolve", m.dissolve}}) {
    log.tracef("  material.%s = %f", name, value);
  }
  log.tracef("  material.illum = %d", m.illum);
  for (const auto& [name, file] : {std::pair{"map_Ka", &m.ambient_texname},
                                   {"map_Kd", &m.diffuse_texname},
                                   {"map_Ks", &m.specular_texname},
                                   {"map_Ns", &m.specular_highlight_texname},
                                   {"map_bump", &m.bump_texname},
                                   {"map_d", &m.alpha_texname},
                                   {"disp", &m.displacement_texname}}) {
    log.tracef("  material.%s = %s", name, file->c_str());
  }
  for (const auto& [name, value] : m.unknown_parameter) log.tracef("  material.%s = %s", name.c_str(), value.c_str());
}

void log_contents(const Plugin& log, const ObjFile& file) {
  log.tracef("# of vertices: %zu", file.attributes.vertices.size());
  log.tracef("# of normals: %zu", file.attributes.normals.size());
  log.tracef("# of texcoords: %zu", file.attributes.texcoords.size());
  log.tracef("# of meshes: %zu", file.shapes.size());
  for (std::size_t i = 0; i < file.shapes.size(); ++i) {
    const tinyobj::mesh_t& mesh = file.shapes[i].mesh;
    log.tracef("meshes[%zu].name = %s", i, file.shapes[i].name.c_str());
    log.tracef("meshes[%zu].num_faces = %zu", i, mesh.num_face_vertices.size());
    log.tracef("meshes[%zu].indices: %zu", i, mesh.indices.size());
    log.tracef("meshes[%zu].material_ids: %zu", i, mesh.material_ids.size());
  }
  log.tracef("# of materials: %zu", file.materials.size());
  for (std::size_t i = 0; i < file.materials.size(); ++i) {
    log.tracef("material[%zu].name = %s", i, file.materials[i].name.c_str());
    log_material(log, file.materials[i]);
  }
}

Material& build_material(const tinyobj::material_t& m) {
  return create_material({m.name,
                          vec3(m.ambient),
                          vec3(m.diffuse),
                          vec3(m.specular),
                          shininess_of_mtl_exponent(m.shininess),
                          m.dissolve,
                          {m.ambient_texname, m.diffuse_texname, m.specular_texname}});
}

/// Null for an index that is absent or beyond the array: the library only warns about those.
const float* element(const std::vector<float>& values, std::size_t components, int index) {
  return static_cast<std::size_t>(index) < values.size() / components ? &values[index * components] : nullptr;
}

Vertex vertex_of(const tinyobj::attrib_t& attributes, const tinyobj::index_t& corner) {
  Vertex vertex{.color = kLoadedVertexColour};
  if (const float* p = element(attributes.vertices, 3, corner.vertex_index)) vertex.position = vec3(p);
  if (const float* t = element(attributes.texcoords, 2, corner.texcoord_index)) vertex.uv0 = {t[0], t[1], 1, 1};
  if (const float* n = element(attributes.normals, 3, corner.normal_index)) vertex.normal = {vec3(n), 0};
  return vertex;
}

void build_mesh(const tinyobj::attrib_t& attributes, const tinyobj::shape_t& shape, Model& model,
                const std::vector<Material*>& materials) {
  const std::size_t num_faces = std::min(shape.mesh.indices.size() / 3, shape.mesh.material_ids.size());
  Mesh* mesh = num_faces > 0 && !attributes.vertices.empty() ? add_mesh(model, 3 * num_faces, num_faces) : nullptr;
  if (!mesh) return;
  mesh->set_name(shape.name.c_str());
  MeshData& data = mesh->data();
  for (std::size_t i = 0; i < 3 * num_faces; ++i) set_vertex(data, i, vertex_of(attributes, shape.mesh.indices[i]));
  for (unsigned face = 0; face < num_faces; ++face) {
    data.set_face_indices(face, 3 * face, 3 * face + 1, 3 * face + 2);
    const auto material = static_cast<std::size_t>(shape.mesh.material_ids[face]);
    if (material < materials.size()) set_face_material(*mesh, face, *materials[material]);
  }
}

/// The library's own reader would read a device that a model names, such as /dev/zero, for ever. A library that the
/// file names again is not read again: it would append the same materials once more.
class LibraryReader : public tinyobj::MaterialReader {
 public:
  LibraryReader(const char* directory, const Loader3D_OBJ_V2& loader) : directory_(directory), loader_(loader) {
    if (!directory_.empty() && !directory_.ends_with('/')) directory_ += '/';
  }

  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* indices, std::string* warning, std::string* error) override {
    if (const auto read = read_.find(name); read != read_.end()) return read->second;
    std::optional<Bytes> bytes = loader_.read_file(directory_ + name);
    read_[name] = bytes.has_value();
    if (!bytes) {
      loader_.tracef_warning("%s", missing_material_library(directory_ + name).c_str());
      return false;
    }
    join_continued_lines(*bytes);
    std::istringstream stream{std::string(as_text(*bytes))};
    tinyobj::LoadMtl(indices, materials, &stream, warning, error);
    return true;
  }

 private:
  std::string directory_;
  const Loader3D_OBJ_V2& loader_;
  std::map<std::string, bool> read_;  ///< Whether each library named so far was found.
};

/// Whether the file was read. `error` receives what the library says; `refusal`, why the file was not read, unless
/// that has been said.
bool parse(const Loader3D_OBJ_V2& loader, const std::string& path, const char* mtl_directory, ObjFile& file,
           std::string& error, std::string& refusal) try {
  std::optional<Bytes> bytes = loader.read_file(path);
  if (!bytes) {
    refusal = "it cannot be read";
    return false;
  }
  join_continued_lines(*bytes);
  // Before the faces are read: a few megabytes of an archive may inflate into millions of them.
  if (const std::string fault = model_memory_fault([&] { return count_obj_triangles(as_text(*bytes)); });
      !fault.empty()) {
    loader.tracef_error("OBJ model %s is refused: %s", path.c_str(), fault.c_str());
    return false;
  }
  std::istringstream stream{std::string(as_text(*bytes))};
  LibraryReader libraries(mtl_directory, loader);
  std::string warning;
  if (tinyobj::LoadObj(&file.attributes, &file.shapes, &file.materials, &warning, &error, &stream, &libraries))
    return true;
  refusal = error.empty() ? "the library gives no reason" : error;
  return false;
} catch (const std::exception& exception) {
  refusal = exception.what();
  return false;
}

/// The library's lines as one.
std::string one_line(std::string_view text) {
  std::string line;
  for (std::string_view rest = utils::trim(text); !rest.empty();) {
    const std::string_view part = utils::trim(utils::take_until(rest, '\n'));
    if (!part.empty()) line += (line.empty() ? "" : "; ") + std::string(part);
  }
  return line;
}

}  // namespace

Loader3D_OBJ_V2::Loader3D_OBJ_V2() {
  set_identity(PLUGIN_TYPE_LOADER_3D, "ObjLoaderV2", "OBJ loader based on Tiny OBJ Loader (core plugin).", {0, 1, 0});
}

int Loader3D_OBJ_V2::load_from_file(Model* model, const char* path) {
  if (!model || !path) return 0;
  const std::optional<std::string> full_path = full_path_of_type(path, "obj");
  if (!full_path) {
    tracef_error("%s", refused_obj_name(get_model_dir() + std::string(path)).c_str());
    return 0;
  }
  ObjFile file;
  std::string error, refusal;
  if (!parse(*this, *full_path, get_model_dir(), file, error, refusal)) {
    if (!refusal.empty()) tracef_error("failed to load / parse %s: %s", full_path->c_str(), one_line(refusal).c_str());
    return 0;
  }
  if (!error.empty()) tracef("error: %s", one_line(error).c_str());

  log_contents(*this, file);
  std::vector<Material*> materials;
  ModelMaterials model_materials(*model);
  for (const tinyobj::material_t& material : file.materials) {
    model_materials.add(*materials.emplace_back(&build_material(material)));
  }
  for (const tinyobj::shape_t& shape : file.shapes) build_mesh(file.attributes, shape, *model, materials);
  return 1;
}

}  // namespace tvc
