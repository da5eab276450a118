#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/runtime/bytes.h"

// The demos' data. The main thread opens and closes it between runs; any thread may read it.

/// Opens the enciphered assets archive, unless it is open: `path`, or for null or empty k.dz in the application
/// directory. A failure is printed, and leaves the demos with the loose files.
int qz_zip_assets_init(const char* path);
/// Closes every archive that the process holds in memory.
void qz_zip_assets_terminate();

/// A file such as "data/textures/11321.jpg": from the archive, or else from below the application directory.
std::optional<tvc::Bytes> qz_asset_read(const std::string& relative_path);

/// Loads the optional library of meshes and buffers, unless one is loaded. It needs all its entry points.
int qz_data_dylib_init(const char* path);
int qz_data_dylib_free();
bool qz_data_dylib_is_loaded();

// 0 or null without the library. Sizes are in bytes, and the memory is the library's.
std::uint64_t qz_data_dylib_get_buffer_size(const char* name);
const void* qz_data_dylib_get_buffer(const char* name);
std::uint64_t qz_data_dylib_mesh_get_num_vertices(const char* name);
std::uint64_t qz_data_dylib_mesh_get_num_faces(const char* name);
std::uint64_t qz_data_dylib_mesh_get_vertices_size(const char* name);
std::uint64_t qz_data_dylib_mesh_get_faces_size(const char* name);
const void* qz_data_dylib_mesh_get_vertices(const char* name);
const void* qz_data_dylib_mesh_get_faces(const char* name);
