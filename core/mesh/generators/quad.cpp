#include "core/mesh/generators/quad.h"

namespace tvc {
namespace {

constexpr vec3 kUnitSquare[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
constexpr FaceU32 kFaces[] = {{0, 1, 2}, {2, 3, 0}};

}  // namespace

MeshQuad::MeshQuad(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshQuad::set_build_params(float width, float height) {
  width_ = width;
  height_ = height;
  return mark_for_rebuild();
}

bool MeshQuad::generate() {
  if (!alloc_with_faces(std::size(kUnitSquare), kFaces)) return false;
  for (size_t i = 0; const vec3& corner : kUnitSquare) write_vertex(i++, placed(corner), kAxisZ, corner.x, corner.y);
  data().quad_edges = {0, 1, 1, 2, 2, 3, 3, 0};
  return true;
}

int MeshQuad::update_params(float width, float height) {
  width_ = width;
  height_ = height;
  for (size_t i = 0; const vec3& corner : kUnitSquare) data().set_position(i++, placed(corner));
  return 1;
}

vec3 MeshQuad::placed(const vec3& corner) const { return {(corner.x - 0.5f) * width_, (corner.y - 0.5f) * height_, 0}; }

MeshQuadHud::MeshQuadHud(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

bool MeshQuadHud::generate() {
  if (!alloc_with_faces(std::size(kUnitSquare), kFaces)) return false;
  for (size_t i = 0; const vec3& corner : kUnitSquare) write_vertex(i++, corner, kAxisZ, corner.x, corner.y);
  return true;
}

}  // namespace tvc
