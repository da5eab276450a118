#include "engine/core/model_loading.h"

#include "core/drawables/model.h"
#include "core/drawables/scene.h"
#include "core/kernel/model_loading.h"
#include "core/mesh/mesh_data.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/mesh_alloc_params.h"

namespace tve {
namespace {

using ModelRef = tvc::Ref<tvc::Model>;

/// The settings of one load, together with the copy of the parameters that they point to.
/// Files are read where the demo's are: on disk, or else in its archive.
struct Settings : tvc::ModelSettings {
  Settings(const Core3D& core, const ModelOptions& given)
      : ModelSettings{&alloc_params,
                      given.model_dir,
                      given.resource_dir,
                      given.options,
                      given.scale,
                      given.read
                          ? given.read
                          : [&files = core.demo_files()](const std::string& path) { return files.read_path(path); }},
        alloc_params{core.mesh_alloc_params().get_mesh_vertex_alloc_params()} {}

  const tvc::MeshDataVertexAttribsAllocParams alloc_params;
};

ModelRef load_file(const char* loader, const Core3D& core, const char* filename, const ModelOptions& options) {
  return filename ? tvc::load_model_from_file_v2(loader, filename, Settings(core, options)) : nullptr;
}

ModelRef load_entry(const char* loader, const Core3D& core, const char* zip, const char* entry,
                    const ModelOptions& options) {
  return entry ? tvc::load_model_from_file_v3(loader, zip, entry, Settings(core, options)) : nullptr;
}

int load_scene(const char* loader, const Core3D& core, tvc::Scene* scene, const char* filename,
               const ModelOptions& options) {
  if (!scene || !filename) return 0;
  const Settings settings(core, options);
  scene->set_mesh_vertex_alloc_params(settings.alloc_params);
  return tvc::load_scene_from_file(loader, scene, filename, settings);
}

}  // namespace

ModelRef load_model3d(const Core3D& core, const char* filename, const ModelOptions& options) {
  return filename ? tvc::load_model_from_file(filename, Settings(core, options)) : nullptr;
}

ModelRef load_model3d_obj(const Core3D& core, const char* filename, const ModelOptions& options) {
  return filename ? tvc::load_model_from_file_obj(filename, Settings(core, options)) : nullptr;
}

ModelRef load_model3d_3ds(const Core3D& core, const char* filename, const ModelOptions& options) {
  return load_file(tvc::kLoader3ds, core, filename, options);
}

ModelRef load_model3d_fbx(const Core3D& core, const char* filename, const ModelOptions& options) {
  return load_file(tvc::kLoaderFbx, core, filename, options);
}

ModelRef load_model3d_stl(const Core3D& core, const char* filename, const ModelOptions& options) {
  return load_file(tvc::kLoaderStl, core, filename, options);
}

ModelRef load_model3d_gltf(const Core3D& core, const char* filename, const ModelOptions& options) {
  return load_file(tvc::kLoaderGltf, core, filename, options);
}

ModelRef load_model3d_assimp(const Core3D& core, const char* filename, const ModelOptions& options) {
  return load_file(tvc::kLoaderAssimp, core, filename, options);
}

ModelRef load_model3d_gltf_v2(const Core3D& core, const char* zip, const char* entry, const ModelOptions& options) {
  return load_entry(tvc::kLoaderGltf, core, zip, entry, options);
}

ModelRef load_model3d_assimp_v3(const Core3D& core, const char* zip, const char* entry, const ModelOptions& options) {
  return load_entry(tvc::kLoaderAssimp, core, zip, entry, options);
}

ModelRef load_model3d_gltf_v3(const Core3D& core, tvc::ByteView data, const ModelOptions& options, const char* zip,
                              tvc::ByteView zip_in_memory) {
  return tvc::load_model_from_memory_v2(tvc::kLoaderGltf, data, Settings(core, options), zip, zip_in_memory);
}

ModelRef load_model3d_assimp_v4(const Core3D& core, tvc::ByteView data, const ModelOptions& options) {
  return tvc::load_model_from_memory_v2(tvc::kLoaderAssimp, data, Settings(core, options));
}

int load_scene_3ds(const Core3D& core, tvc::Scene* scene, const char* filename, const ModelOptions& options) {
  return load_scene(tvc::kLoader3ds, core, scene, filename, options);
}

int load_scene_fbx(const Core3D& core, tvc::Scene* scene, const char* filename, const ModelOptions& options) {
  return load_scene(tvc::kLoaderFbx, core, scene, filename, options);
}

}  // namespace tve
