#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/files.h"
#include "core/runtime/plugin.h"

namespace tvc {

class Model;
class Scene;

/// A plug-in that reads 3D model files. Operations return 1 or 0; `options` may be null.
class Loader3D : public Plugin {
 public:
  Loader3D() { set_type(PLUGIN_TYPE_LOADER_3D); }

  /// Adds the file's meshes and materials to the model. `path` is appended to the model directory.
  virtual int load_from_file(Model* model, const char* path) = 0;
  virtual int load_from_file_v2(Model* model, const char* path, const char* options) = 0;
  virtual int load_from_memory_v2(Model* model, const unsigned char* data, std::size_t size, const char* options);
  /// Files that the data refers to are taken from a zip archive: the one at `archive_path`, else the one in memory;
  /// with neither, through the file reader.
  /// A loader that does not override this is asked through load_from_memory_v2().
  virtual int load_from_memory_v3(Model* model, const unsigned char* data, std::size_t size, const char* archive_path,
                                  const unsigned char* archive, std::size_t archive_size, const char* options);
  virtual int load_scene_from_file(Scene* scene, const char* path, const char* options) = 0;
  /// `extension` begins with its point.
  virtual int is_extension_supported(const char* extension);
  /// Whether a file whose name ends in `extension` (its point included, compared whole in either case) is of the kind
  /// that this loader reads: when no loader reads such a file, this one's reason is the one given.
  virtual bool claims_extension(std::string_view /*extension*/) const { return false; }

  /// Put directly before file names: no separator is added. Null changes nothing.
  void set_model_dir(const char* directory);
  const char* get_model_dir() const { return model_dir_.c_str(); }
  void set_resource_dir(const char* directory);
  const char* get_resource_dir() const { return resource_dir_.c_str(); }
  void set_scale_factor(float scale) { scale_factor_ = scale; }
  float get_scale_factor() const { return scale_factor_; }
  /// Where the model file and the files it names are read from; null for the disk.
  void set_file_reader(FileReader reader) { file_reader_ = std::move(reader); }
  /// A file, through the file reader. Nothing when it cannot be read.
  std::optional<Bytes> read_file(const std::string& path) const;

 protected:
  /// The model directory and `path`, if `path` ends in the three letters `type` and has more before them than
  /// a point.
  std::optional<std::string> full_path_of_type(const char* path, std::string_view type) const;
  /// Whether `extension` begins with a point and `type`, in either case.
  static bool is_extension_of_type(const char* extension, std::string_view type);
  /// Whether `extension` is a point and `type`, in either case.
  static bool is_whole_extension(std::string_view extension, std::string_view type);

 private:
  FileReader file_reader_;
  std::string model_dir_, resource_dir_;
  float scale_factor_ = 1;
};

}  // namespace tvc
