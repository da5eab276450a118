#pragma once

#include "core/runtime/files.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/vec.h"

namespace tvc {

/// Indices count from 1, with relative ones resolved. They are 0 when absent and may lie outside their lists.
struct OBJ_Corner {
  int position = 0, texcoord = 0, normal = 0;
};

struct OBJ_Triangle {
  /// For faces that come before any "usemtl".
  static constexpr int kNoMaterial = -1;

  std::array<OBJ_Corner, 3> corners;
  int material = kNoMaterial;
};

struct OBJ_Group {
  std::string name;
  std::deque<OBJ_Triangle> triangles;  ///< Grows without copying.
};

/// Starts with the values of a material that is used but never defined.
struct OBJ_Material {
  std::string name;
  vec3 ambient{0.6f, 0.6f, 0.6f};
  vec3 diffuse{0.8f, 0.8f, 0.8f};
  vec3 specular{0.6f, 0.6f, 0.6f};
  float specular_exponent = 24;
  float opacity = 1;
  std::array<std::string, 4> texture_files;
  std::size_t face_count = 0;
};

/// An OBJ file with its MTL files.
struct OBJ_Model {
  std::vector<vec3> positions, normals, texcoords;
  std::vector<OBJ_Group> groups;
  std::vector<OBJ_Material> materials;  ///< The first is the default material.
  std::size_t face_count = 0;           ///< Face lines, each of which became a fan of triangles.
};

/// Nothing only when the file cannot be read: what is not understood is skipped. `mtl_prefix` is put before
/// the names of MTL files. Files are read through `read`.
std::optional<OBJ_Model> read_obj_file(const std::string& path, const std::string& mtl_prefix, const FileReader& read);

/// The triangles that an OBJ text's faces make, as the loaders split them: n - 2 for a face of n corners.
std::uint64_t count_obj_triangles(std::string_view text);

/// Joins each line of an OBJ or MTL text that ends in a backslash (blanks may follow it) to the next, as the format
/// has it, in place: the backslash and the line break become blanks, so that the text keeps its length. A backslash
/// that ends the text is a blank too.
void join_continued_lines(Bytes& text);

/// The line that names a material library that an OBJ file names and that cannot be read.
std::string missing_material_library(const std::string& path);

/// The line that says why a file whose name does not end in obj is not read.
std::string refused_obj_name(const std::string& path);

}  // namespace tvc
