#include "sdk/runtime/assets.h"

#include "core/runtime/dynamic_library.h"
#include "core/runtime/files.h"
#include "core/runtime/keys.h"
#include "core/runtime/zip.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/startup.h"

namespace {

struct DataLibrary {
  using SizeQuery = std::uint64_t (*)(const char* name);
  using DataQuery = const void* (*)(const char* name);

  tvc::DynamicLibrary library;
  SizeQuery data_get_buffer_size = nullptr;
  DataQuery data_get_buffer = nullptr;
  SizeQuery mesh_get_num_vertices = nullptr;
  SizeQuery mesh_get_num_faces = nullptr;
  SizeQuery mesh_get_vertices_size = nullptr;
  SizeQuery mesh_get_faces_size = nullptr;
  DataQuery mesh_get_vertices = nullptr;
  DataQuery mesh_get_faces = nullptr;

  bool resolve_entry_points() {
    return library.resolve("data_get_buffer_size", data_get_buffer_size) &&
           library.resolve("data_get_buffer", data_get_buffer) &&
           library.resolve("mesh_get_num_vertices", mesh_get_num_vertices) &&
           library.resolve("mesh_get_num_faces", mesh_get_num_faces) &&
           library.resolve("mesh_get_vertices_size", mesh_get_vertices_size) &&
           library.resolve("mesh_get_faces_size", mesh_get_faces_size) &&
           library.resolve("mesh_get_vertices", mesh_get_vertices) && library.resolve("mesh_get_faces", mesh_get_faces);
  }
};

DataLibrary loaded;

template <typename Result>
Result ask(Result (*entry_point)(const char*), const char* name) {
  return entry_point && name ? entry_point(name) : Result{};
}

}  // namespace

int qz_zip_assets_init(const char* path) {
  if (QZ.assets_zip_id > 0) return 1;
  const std::string app_dir = qz_get_app_dir();
  const std::string archive = tvc::utils::is_empty(path) ? app_dir + "k.dz" : path;
  if (const auto key = tvc::read_key(tvc::Key::kAssetsArchive)) {
    QZ.assets_zip_id = tvc::utils::memory_zip_open(archive, *key);
  }
  if (QZ.assets_zip_id > 0) return 1;
  qz_errorfln("unable to load [%s]. This file contains important data for demos.", archive.c_str());
  return 0;
}

void qz_zip_assets_terminate() {
  QZ.assets_zip_id = 0;
  tvc::utils::memory_zip_close_all();
}

std::optional<tvc::Bytes> qz_asset_read(const std::string& relative_path) {
  if (auto bytes = tvc::utils::memory_zip_extract(QZ.assets_zip_id, relative_path)) return bytes;
  return tvc::utils::file_content_read(qz_get_app_dir() + relative_path);
}

int qz_data_dylib_init(const char* path) {
  if (qz_data_dylib_is_loaded()) return 1;
  if (tvc::utils::is_empty(path)) return 0;
  DataLibrary candidate{tvc::DynamicLibrary(path)};
  if (!candidate.library) {
    qz_tracef("Unable to load %s", path);
    return 0;
  }
  if (!candidate.resolve_entry_points()) {
    qz_tracef("Unable to load the functions pointers from %s", path);
    return 0;
  }
  loaded = std::move(candidate);
  return 1;
}

int qz_data_dylib_free() {
  loaded = {};
  return 1;
}

bool qz_data_dylib_is_loaded() { return static_cast<bool>(loaded.library); }

std::uint64_t qz_data_dylib_get_buffer_size(const char* name) { return ask(loaded.data_get_buffer_size, name); }
const void* qz_data_dylib_get_buffer(const char* name) { return ask(loaded.data_get_buffer, name); }
std::uint64_t qz_data_dylib_mesh_get_num_vertices(const char* name) { return ask(loaded.mesh_get_num_vertices, name); }
std::uint64_t qz_data_dylib_mesh_get_num_faces(const char* name) { return ask(loaded.mesh_get_num_faces, name); }
std::uint64_t qz_data_dylib_mesh_get_vertices_size(const char* name) {
  return ask(loaded.mesh_get_vertices_size, name);
}
std::uint64_t qz_data_dylib_mesh_get_faces_size(const char* name) { return ask(loaded.mesh_get_faces_size, name); }
const void* qz_data_dylib_mesh_get_vertices(const char* name) { return ask(loaded.mesh_get_vertices, name); }
const void* qz_data_dylib_mesh_get_faces(const char* name) { return ask(loaded.mesh_get_faces, name); }
