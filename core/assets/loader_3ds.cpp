#include <lib3ds/camera.h>
#include <lib3ds/material.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/assets/file_3ds.h"
#include "core/assets/loaders.h"
#include "core/assets/model_building.h"
#include "core/drawables/scene.h"
#include "core/scene/camera.h"
#include "core/scene/material_mgr.h"

namespace tvc {
namespace {

vec3 to_engine_axes(const vec3& v) { return {v.x, v.z, -v.y}; }

/// The materials of a file. Faces name them as the file does, even after they have been renamed.
class FileMaterials {
 public:
  FileMaterials() = default;

  /// `model`, which receives the materials, may be null.
  FileMaterials(const Lib3dsFile& file, Model* model) {
    std::size_t count = 0;
    for (const Lib3dsMaterial* m = file.materials; m; m = m->next) indices_.emplace(m->name, count++);
    const bool has_twins = indices_.size() < count;
    std::optional<ModelMaterials> model_materials;
    if (model) model_materials.emplace(*model);

    for (const Lib3dsMaterial* m = file.materials; m; m = m->next) {
      const MaterialValues values{
          .name = has_twins ? utils::format("TVC_mat_%zu", built_.size()) : m->name,
          .ambient = vec3(m->ambient),
          .diffuse = vec3(m->diffuse),
          .specular = vec3(m->specular),
          .shininess = std::exp2(10 * m->shininess + 1),
          .opacity = 1 - m->transparency,
          .texture_files = {m->texture1_map.name},
      };
      built_.push_back(&create_material(values));
      if (model) model_materials->add(*built_.back());
    }
  }

  /// The first material for a face that has none; null when there are none at all.
  Material* of(const Lib3dsFace& face) const {
    if (built_.empty()) return nullptr;
    const auto found = indices_.find(std::string_view(face.material));
    return built_[found == indices_.end() ? 0 : found->second];
  }

 private:
  std::map<std::string, std::size_t, std::less<>> indices_;
  std::vector<Material*> built_;
};

/// The faces around one vertex, summed up by their smoothing groups.
class VertexFan {
 public:
  void add(unsigned groups, const vec3& face_normal) {
    Sum& sum = sums_[groups];
    sum.normal += face_normal;
    ++sum.corners;
  }

  /// The mean of the corner normals. A corner blends the faces that share a smoothing group with its own.
  vec3 normal() const {
    vec3 mean;
    for (const auto& [groups, sum] : sums_) mean += groups == 0 ? sum.normal : blend(groups) * sum.corners;
    return mean.normalized();
  }

 private:
  struct Sum {
    vec3 normal;
    float corners = 0;
  };

  vec3 blend(unsigned wanted) const {
    vec3 normal;
    for (const auto& [groups, sum] : sums_) {
      if (groups & wanted) normal += sum.normal;
    }
    return normal.normalized();
  }

  std::map<unsigned, Sum> sums_;
};

void build_mesh(const Lib3dsMesh& source, const mat4& transform, const char* name, const FileMaterials& materials,
                Model& model) {
  std::vector<const Lib3dsFace*> faces;
  for (const Lib3dsFace& face : std::span(source.faceL, source.faces)) {
    if (is_usable(face)) faces.push_back(&face);
  }
  Mesh* mesh = source.points >= 3 && !faces.empty() ? add_mesh(model, source.points, faces.size()) : nullptr;
  if (!mesh) return;
  mesh->set_name(name);
  MeshData& data = mesh->data();

  const auto position = [&](std::size_t i) {
    return to_engine_axes(transform.transform_point(vec3(source.pointL[i].pos)));
  };
  Material* fallback = MaterialMgr::get()->create_material(nullptr);
  std::vector<VertexFan> fans(source.points);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const auto [a, b, c] = faces[i]->points;
    const vec3 normal = (position(b) - position(a)).cross(position(c) - position(a)).normalized();
    for (const std::size_t point : {a, b, c}) fans[point].add(faces[i]->smoothing, normal);
    data.set_face_indices(i, a, b, c);
    data.get_face_normals()[i] = {normal, 0};
    Material* material = materials.of(*faces[i]);
    set_face_material(*mesh, i, material ? *material : *fallback);
  }

  for (std::size_t i = 0; i < source.points; ++i) {
    Vertex vertex{.position = position(i), .normal = {fans[i].normal(), 0}, .color = kLoadedVertexColour};
    if (i < source.texels) vertex.uv0 = {source.texelL[i][0], source.texelL[i][1], 0, 1};
    set_vertex(data, i, vertex);
  }
}

/// The first mesh of each name, as the library would find it.
using MeshesByName = std::unordered_map<std::string_view, const Lib3dsMesh*>;

void build_instances(const MeshesByName& meshes, const Lib3dsNode* first, const FileMaterials& materials,
                     Model& model) {
  for (const Lib3dsNode* node = first; node; node = node->next) {
    if (node->type != LIB3DS_OBJECT_NODE) continue;
    const auto found = meshes.find(std::string_view(node->name, strnlen(node->name, sizeof(node->name))));
    if (found != meshes.end()) {
      const Lib3dsMesh* mesh = found->second;
      const Lib3dsObjectData& object = node->data.object;
      // The file holds vertices as they stood in the world, under the mesh's own matrix.
      const mat4 transform =
          mat4(&node->matrix[0][0]) * mat4().init_translate(-vec3(object.pivot)) * mat4(&mesh->matrix[0][0]).inversed();
      build_mesh(*mesh, transform, *object.instance ? object.instance : node->name, materials, model);
    }
    build_instances(meshes, node->childs, materials, model);
  }
}

void build_model(Lib3dsFile& file, const FileMaterials& materials, Model& model) {
  if (file.nodes) {
    lib3ds()->evaluate(&file, 0);
    MeshesByName meshes;
    for (const Lib3dsMesh* mesh = file.meshes; mesh; mesh = mesh->next) {
      meshes.emplace(std::string_view(mesh->name, strnlen(mesh->name, sizeof(mesh->name))), mesh);
    }
    build_instances(meshes, file.nodes, materials, model);
  } else {
    for (const Lib3dsMesh* mesh = file.meshes; mesh; mesh = mesh->next)
      build_mesh(*mesh, {}, mesh->name, materials, model);
  }
}

void build_cameras(const Lib3dsFile& file, Scene& scene) {
  constexpr float kAspect = 1.333f;
  for (const Lib3dsCamera* source = file.cameras; source; source = source->next) {
    Camera* camera = scene.camera_create();
    camera->build_projection_persp(source->fov, kAspect, source->near_range, source->far_range);
    camera->set_position(to_engine_axes(vec3(source->position)));
    camera->set_lookat(to_engine_axes(vec3(source->target)));
  }
}

}  // namespace

Loader3D_Lib3ds::Loader3D_Lib3ds() {
  set_identity(PLUGIN_TYPE_LOADER_3D, "lib3ds", "Lib3ds loader (core plugin).", {0, 1, 0});
}

int Loader3D_Lib3ds::load_from_file(Model* model, const char* path) {
  const std::optional<std::string> full_path = full_path_of_type(path, "3ds");
  const File3ds file = full_path ? read_3ds_file(*full_path, read_file(*full_path), *this) : nullptr;
  if (!file) return 0;
  const FileMaterials materials(*file, model);
  if (model) build_model(*file, materials, *model);
  return 1;
}

int Loader3D_Lib3ds::load_scene_from_file(Scene* scene, const char* path, const char* options) {
  const std::optional<std::string> full_path = full_path_of_type(path, "3ds");
  const File3ds file = scene && full_path ? read_3ds_file(*full_path, read_file(*full_path), *this) : nullptr;
  if (!file) return 0;
  const auto wants = [&](std::string_view part) { return utils::contains(utils::view(options), part); };
  Model* model = wants("mesh") ? scene->model_create() : nullptr;
  const FileMaterials materials = wants("material") ? FileMaterials(*file, model) : FileMaterials();
  if (model) build_model(*file, materials, *model);
  if (wants("camera")) build_cameras(*file, *scene);
  return 1;
}

}  // namespace tvc
