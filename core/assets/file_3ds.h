#pragma once

#include <lib3ds/chunk.h>
#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/mesh.h>

#include <memory>
#include <optional>
#include <string>

#include "core/runtime/bytes.h"
#include "core/runtime/dynamic_library.h"
#include "core/runtime/plugin.h"

namespace tvc {

/// What the 3DS loader uses of lib3ds, opened on first use.
struct Lib3ds {
  DynamicLibrary library{"lib3ds-1.so.3"};
  Export<decltype(lib3ds_file_new)> new_file{library, "lib3ds_file_new"};
  Export<decltype(lib3ds_file_free)> free_file{library, "lib3ds_file_free"};
  Export<decltype(lib3ds_file_read)> read_file{library, "lib3ds_file_read"};
  Export<decltype(lib3ds_file_eval)> evaluate{library, "lib3ds_file_eval"};
  Export<decltype(lib3ds_io_new)> new_io{library, "lib3ds_io_new"};
  Export<decltype(lib3ds_io_free)> free_io{library, "lib3ds_io_free"};
  Export<decltype(lib3ds_io_seek)> seek{library, "lib3ds_io_seek"};
  Export<decltype(lib3ds_chunk_read)> read_chunk{library, "lib3ds_chunk_read"};
};

/// Null when the library cannot be used; the first call that finds so gives the reason to `loader`'s error trace.
inline const Lib3ds* open_lib3ds(const Plugin& loader) {
  return open_on_first_use<Lib3ds>(
      [&](const std::string& error) { loader.tracef_error("unavailable: %s", error.c_str()); });
}

/// For what only an open library can have made or called.
inline const Lib3ds* lib3ds() {
  return open_on_first_use<Lib3ds>([](const std::string&) {});
}

/// A file can only have been made once the library is open.
struct FreeFile3ds {
  void operator()(Lib3dsFile* file) const { lib3ds()->free_file(file); }
};

using File3ds = std::unique_ptr<Lib3dsFile, FreeFile3ds>;

/// The library places each node of a file's keyframer by walking the nodes placed before it, so that its time grows
/// with the square of their number: a file of more nodes is refused, with a line that says so. Materials, meshes,
/// cameras and lights are read in linear time, however many.
inline constexpr std::size_t kMax3dsNodes = 8192;

/// Reads a 3DS file through lib3ds, after checking the sizes and indices that the library would trust.
/// Null when the file cannot be read or is damaged, or the library is missing (see `open_lib3ds`).
/// `name` names the file in that line.
File3ds read_3ds_file(const std::string& name, std::optional<Bytes> bytes, const Plugin& loader);

/// False for a face that named a vertex which its mesh does not have.
bool is_usable(const Lib3dsFace& face);

}  // namespace tvc
