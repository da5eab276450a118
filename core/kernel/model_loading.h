#pragma once

#include "core/node/ref.h"
#include "core/runtime/bytes.h"
#include "core/runtime/files.h"

// Model files, read through the listed 3D-loader plug-ins. A load that fails logs a line and gives null or 0.
// Loads from several threads take turns.
namespace tvc {

class Model;
class Scene;
struct GeometryCoreAllocParams;

// The plug-in names of the built-in loaders, and of two that may be loaded from files.
inline constexpr const char* kLoader3ds = "lib3ds";
inline constexpr const char* kLoaderStl = "STL";
inline constexpr const char* kLoaderGltf = "glTF";
inline constexpr const char* kLoaderFbx = "FBX";
inline constexpr const char* kLoaderAssimp = "Assimp";

/// What a loader is told besides the file. The texts may be null.
struct ModelSettings {
  /// How the meshes store their vertices; null for the default.
  const GeometryCoreAllocParams* params = nullptr;
  /// Put directly before file names.
  const char* model_dir = nullptr;
  const char* resource_dir = nullptr;
  const char* options = nullptr;
  float scale = 1;
  /// Where the model file and the files it names are read from; null for the disk. The outside loaders read the disk.
  FileReader read;
};

/// Tries every loader in turn.
Ref<Model> load_model_from_file(const char* path, const ModelSettings& settings);
/// With the named loader.
Ref<Model> load_model_from_file_v2(const char* loader, const char* path, const ModelSettings& settings);
/// With the current OBJ loader.
Ref<Model> load_model_from_file_obj(const char* path, const ModelSettings& settings);
/// An entry of a zip file, with the named loader.
Ref<Model> load_model_from_file_v3(const char* loader, const char* archive_path, const char* entry,
                                   const ModelSettings& settings);
/// With the named loader. Files that the data refers to come from the zip file at `archive_path`, else from the
/// archive in memory; both are optional.
Ref<Model> load_model_from_memory_v2(const char* loader, ByteView data, const ModelSettings& settings,
                                     const char* archive_path = nullptr, ByteView archive = {});

/// Adds a file's materials, meshes and cameras to a scene, with the named loader. Of the settings, only the folders
/// and the reader count.
int load_scene_from_file(const char* loader, Scene* scene, const char* path, const ModelSettings& settings);

/// "ObjLoaderV1" at first. Null changes nothing.
void set_current_3d_obj_loader_name(const char* name);
/// 0 also when there is no such loader.
int loader3d_is_extension_supported(const char* loader, const char* extension);

}  // namespace tvc
