#pragma once

#include <cstdint>

#include "core/math/vec.h"

namespace tvc {

/// The standard vertex attributes. The first four are the parts of a Vertex, and arrays 0 to 3 of the separate
/// layout; uv1 and tangent have no storage of their own.
enum VERTEX_ATTRIB_TYPE : int {
  VERTEX_ATTRIB_POSITION = 0,
  VERTEX_ATTRIB_UV0 = 1,
  VERTEX_ATTRIB_NORMAL = 2,
  VERTEX_ATTRIB_COLOR = 3,
  VERTEX_ATTRIB_UV1 = 4,
  VERTEX_ATTRIB_TANGENT = 5,
};

/// The kind of vertex record that a geometry holds. Vertex is the only one.
enum VERTEX_FORMAT : int { VERTEX_FORMAT_DEFAULT = 0 };

/// How a plain index list forms triangles.
enum MESH_FACE_TRIANGLE_TYPE : int { MESH_FACE_TRIANGLE_LIST = 1, MESH_FACE_TRIANGLE_STRIP = 2 };

/// One vertex of the interleaved layout, as the GPU receives it.
struct Vertex {
  vec4 position;
  vec4 uv0;
  vec4 normal;
  vec4 color;
};
static_assert(sizeof(Vertex) == 64);

/// The parts of a Vertex, by VERTEX_ATTRIB_TYPE.
inline constexpr vec4 Vertex::*kVertexParts[] = {&Vertex::position, &Vertex::uv0, &Vertex::normal, &Vertex::color};

/// A triangle, as three vertex indices.
template <typename Index>
struct Face {
  Index a = 0;
  Index b = 0;
  Index c = 0;
};
using FaceU16 = Face<std::uint16_t>;
using FaceU32 = Face<std::uint32_t>;

}  // namespace tvc
