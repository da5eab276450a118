#pragma once

#include "core/assets/loader3d.h"

// The built-in 3D loaders. A load that fails leaves the model as it was. Texture files are only queued in the
// materials, which belong to the material manager; each load makes materials of its own, whatever their names.
namespace tvc {

/// "ObjLoaderV1": Wavefront OBJ through the engine's own lenient reader. It makes an unindexed mesh for each
/// group and each "usemtl", with normals from the faces if the file has none.
class Loader3D_OBJ : public Loader3D {
 public:
  Loader3D_OBJ();

  int load_from_file(Model* model, const char* path) override;
  int load_from_file_v2(Model* model, const char* path, const char*) override { return load_from_file(model, path); }
  int load_scene_from_file(Scene*, const char*, const char*) override { return 0; }
  int is_extension_supported(const char* extension) override { return is_extension_of_type(extension, "obj"); }
  bool claims_extension(std::string_view extension) const override { return is_whole_extension(extension, "obj"); }
};

/// "ObjLoaderV2": Wavefront OBJ through tinyobjloader. It makes an unindexed mesh for each shape, with a material
/// for each face, and computes no normals.
class Loader3D_OBJ_V2 : public Loader3D {
 public:
  Loader3D_OBJ_V2();

  int load_from_file(Model* model, const char* path) override;
  int load_from_file_v2(Model* model, const char* path, const char*) override { return load_from_file(model, path); }
  int load_scene_from_file(Scene*, const char*, const char*) override { return 0; }
  int is_extension_supported(const char* extension) override { return is_extension_of_type(extension, "obj"); }
  bool claims_extension(std::string_view extension) const override { return is_whole_extension(extension, "obj"); }
};

/// "lib3ds": an indexed mesh for each instance of a 3DS file, as it stands at frame 0. (x, y, z) becomes
/// (x, z, -y).
class Loader3D_Lib3ds : public Loader3D {
 public:
  Loader3D_Lib3ds();

  /// Without a model, only creates the materials.
  int load_from_file(Model* model, const char* path) override;
  int load_from_file_v2(Model* model, const char* path, const char*) override { return load_from_file(model, path); }
  /// Loads what `options` mentions of "material", "mesh" and "camera".
  int load_scene_from_file(Scene* scene, const char* path, const char* options) override;
  int is_extension_supported(const char* extension) override { return is_extension_of_type(extension, "3ds"); }
  bool claims_extension(std::string_view extension) const override { return is_whole_extension(extension, "3ds"); }
};

/// "STL": binary STL as one mesh without faces, three vertices to a triangle. (x, y, z) becomes (x, -z, y).
class Loader3D_STL : public Loader3D {
 public:
  Loader3D_STL();

  int load_from_file(Model* model, const char* path) override;
  int load_from_file_v2(Model* model, const char* path, const char*) override { return load_from_file(model, path); }
  int load_scene_from_file(Scene*, const char*, const char*) override { return 0; }
  bool claims_extension(std::string_view extension) const override { return is_whole_extension(extension, "stl"); }
};

/// "glTF": glTF 2.0, with a mesh for each primitive, placed by the first node that uses it and scaled by the scale
/// factor. Triangle strips and fans become lists of the same triangles, turned alike; points and lines become meshes
/// of their corners, in order, without faces, which draw as points or lines. Sparse accessors are applied. Images in
/// files of their own are queued by name, those that the file holds (in a buffer view or as a data URI) by their
/// bytes. The options may mention "cgltf_file_type_glb", which binary files need, and "print_info". A file without a
/// mesh to build fails, as does one that requires a compression of its geometry that is not read.
class Loader3D_CCGLTF : public Loader3D {
 public:
  Loader3D_CCGLTF();

  int load_from_file(Model* model, const char* path) override { return load_from_file_v2(model, path, nullptr); }
  int load_from_file_v2(Model* model, const char* path, const char* options) override;
  int load_from_memory_v2(Model* model, const unsigned char* data, std::size_t size, const char* options) override;
  /// The first buffer must be the data's own binary chunk or an entry of the archive; with no archive, a file that
  /// the file reader reads.
  int load_from_memory_v3(Model* model, const unsigned char* data, std::size_t size, const char* archive_path,
                          const unsigned char* archive, std::size_t archive_size, const char* options) override;
  int load_scene_from_file(Scene*, const char*, const char*) override { return 0; }
  bool claims_extension(std::string_view extension) const override {
    return is_whole_extension(extension, "gltf") || is_whole_extension(extension, "glb");
  }
};

}  // namespace tvc
