#pragma once

#include <cstdint>

// The records of the meshes that a data library holds.

struct MeshVertexStruct {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
static_assert(sizeof(MeshVertexStruct) == 32);

struct MeshFaceStruct {
  std::uint32_t a, b, c;  ///< Vertex indices, counter-clockwise seen from outside.
  std::uint32_t unused;
};
static_assert(sizeof(MeshFaceStruct) == 16);
