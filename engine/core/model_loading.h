#pragma once

#include "core/node/ref.h"
#include "core/runtime/bytes.h"
#include "core/runtime/files.h"

namespace tvc {
class Model;
class Scene;
}  // namespace tvc

namespace tve {

class Core3D;

/// Where a model's files are and how it is read. The texts may be null.
struct ModelOptions {
  const char* model_dir = nullptr;
  const char* resource_dir = nullptr;
  const char* options = nullptr;  ///< For the loaders that take any: FBX, glTF and Assimp.
  float scale = 1;                ///< For glTF.
  /// Reads the model's file and the files that it names; null for the demo's folder and archive, as
  /// DemoFiles::read_path reads them.
  tvc::FileReader read;
};

// The core library's model loaders, run with the engine's mesh allocation parameters. A model that cannot be loaded,
// and a null name, give null.

/// Tries every loader in turn.
tvc::Ref<tvc::Model> load_model3d(const Core3D& core, const char* filename, const ModelOptions& options);

tvc::Ref<tvc::Model> load_model3d_3ds(const Core3D& core, const char* filename, const ModelOptions& options);
tvc::Ref<tvc::Model> load_model3d_obj(const Core3D& core, const char* filename, const ModelOptions& options);
tvc::Ref<tvc::Model> load_model3d_fbx(const Core3D& core, const char* filename, const ModelOptions& options);
tvc::Ref<tvc::Model> load_model3d_stl(const Core3D& core, const char* filename, const ModelOptions& options);
tvc::Ref<tvc::Model> load_model3d_gltf(const Core3D& core, const char* filename, const ModelOptions& options);
tvc::Ref<tvc::Model> load_model3d_assimp(const Core3D& core, const char* filename, const ModelOptions& options);

/// From an entry of a zip file.
tvc::Ref<tvc::Model> load_model3d_gltf_v2(const Core3D& core, const char* zip, const char* entry,
                                          const ModelOptions& options);
tvc::Ref<tvc::Model> load_model3d_assimp_v3(const Core3D& core, const char* zip, const char* entry,
                                            const ModelOptions& options);

/// From memory. The files that glTF data refers to come from the zip file `zip`, or else from `zip_in_memory`, or
/// else, with neither, through the options' reader.
tvc::Ref<tvc::Model> load_model3d_gltf_v3(const Core3D& core, tvc::ByteView data, const ModelOptions& options,
                                          const char* zip, tvc::ByteView zip_in_memory);
tvc::Ref<tvc::Model> load_model3d_assimp_v4(const Core3D& core, tvc::ByteView data, const ModelOptions& options);

/// Add a file's materials, meshes and cameras to a scene of the core library.
int load_scene_3ds(const Core3D& core, tvc::Scene* scene, const char* filename, const ModelOptions& options);
int load_scene_fbx(const Core3D& core, tvc::Scene* scene, const char* filename, const ModelOptions& options);

}  // namespace tve
