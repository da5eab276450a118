#pragma once

#include <lib3ds/file.h>
#include <lib3ds/mesh.h>

#include <memory>
#include <string>

#include "core/runtime/handle.h"

namespace tvc {

using File3ds = std::unique_ptr<Lib3dsFile, ReleaseWith<lib3ds_file_free>>;

/// Reads a 3DS file through lib3ds, after checking the sizes and indices that the library would trust.
/// Null when the file cannot be read or is damaged.
File3ds read_3ds_file(const std::string& path);

/// False for a face that named a vertex which its mesh does not have.
bool is_usable(const Lib3dsFace& face);

}  // namespace tvc
