#include "core/mesh/generators/box.h"

#include <algorithm>

namespace tvc {
namespace {

enum Axis { kX, kY, kZ };

struct Step {
  int a, b;
};
/// The six vertices of a cell, as steps from its first corner along the side's two axes.
using CellSteps = std::array<Step, 6>;
constexpr CellSteps kNegativeWinding{{{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}}};
constexpr CellSteps kPositiveWinding{{{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 0}}};
constexpr CellSteps kPositiveXWinding{{{1, 1}, {0, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 0}}};

struct Side {
  vec3 normal;
  Axis a, b;
  CellSteps steps;
  bool reverse_u, reverse_v;
};
constexpr Side kSides[MeshBox::kNumSides] = {
    {{1, 0, 0}, kY, kZ, kPositiveXWinding, false, true}, {{-1, 0, 0}, kY, kZ, kNegativeWinding, false, false},
    {{0, 1, 0}, kX, kZ, kNegativeWinding, false, true},  {{0, -1, 0}, kX, kZ, kPositiveWinding, false, false},
    {{0, 0, 1}, kX, kY, kPositiveWinding, false, false}, {{0, 0, -1}, kX, kY, kNegativeWinding, true, false}};

struct BoxVertex {
  size_t index;
  int side;
  vec3 position;
  vec2 uv;
};

template <class Visit>
void for_each_box_vertex(const std::array<float, 3>& size, const std::array<int, 3>& segments, Visit visit) {
  size_t index = 0;
  for (int number = 0; number < MeshBox::kNumSides; ++number) {
    const Side& side = kSides[number];
    std::array<float, 3> position{side.normal.x * size[kX] / 2, side.normal.y * size[kY] / 2,
                                  side.normal.z * size[kZ] / 2};
    for (int j = 0; j < segments[side.b]; ++j) {
      for (int i = 0; i < segments[side.a]; ++i) {
        for (const Step& step : side.steps) {
          const float s = float(i + step.a) / segments[side.a], t = float(j + step.b) / segments[side.b];
          position[side.a] = s * size[side.a] - size[side.a] / 2;
          position[side.b] = t * size[side.b] - size[side.b] / 2;
          visit(BoxVertex{
              index++, number, vec3(position.data()), {side.reverse_u ? 1 - s : s, side.reverse_v ? 1 - t : t}});
        }
      }
    }
  }
}

constexpr vec3 kCorners[] = {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1},   {1, -1, 1},
                             {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}};
constexpr FaceU32 kCornerFaces[] = {{2, 1, 0}, {0, 3, 2}, {6, 5, 4}, {4, 7, 6}, {5, 2, 3}, {3, 4, 5},
                                    {1, 6, 7}, {7, 0, 1}, {5, 6, 1}, {1, 2, 5}, {7, 4, 3}, {3, 0, 7}};

}  // namespace

MeshBox::MeshBox(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshBox::set_build_params(float width, float height, float depth, int segments_x, int segments_y, int segments_z) {
  size_ = {width, height, depth};
  segments_ = {std::max(segments_x, 1), std::max(segments_y, 1), std::max(segments_z, 1)};
  return mark_for_rebuild();
}

bool MeshBox::generate() {
  built_segments_ = {};
  size_t num_faces = 0;
  for (const Side& side : kSides) {
    // The limit only keeps the sum from overflowing: so many faces cannot be allocated anyway.
    num_faces += 2 * std::min<size_t>(size_t(segments_[side.a]) * segments_[side.b], UINT32_MAX);
  }
  if (!alloc_unshared_triangles(num_faces)) return false;
  built_segments_ = segments_;
  for_each_box_vertex(size_, built_segments_, [&](const BoxVertex& v) {
    write_vertex(v.index, v.position, kSides[v.side].normal, v.uv.x, v.uv.y);
  });
  return true;
}

int MeshBox::update_size(float width, float height, float depth) {
  size_ = {width, height, depth};
  for_each_box_vertex(size_, built_segments_, [&](const BoxVertex& v) { data().set_position(v.index, v.position); });
  return 1;
}

int MeshBox::update_vertices_uv_tiling(const int* enabled, const vec2* factors) {
  if (!enabled || !factors) return 0;
  for_each_box_vertex(size_, built_segments_, [&](const BoxVertex& v) {
    if (!enabled[v.side]) return;
    data().set_uv0(v.index, data().get_uv0(v.index) * vec4(factors[v.side].x, factors[v.side].y, 1, 1));
  });
  return 1;
}

MeshBox8v::MeshBox8v(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshBox8v::set_build_params(float width, float height, float depth) {
  size_ = {width, height, depth};
  return mark_for_rebuild();
}

bool MeshBox8v::generate() {
  if (!alloc_with_faces(std::size(kCorners), kCornerFaces)) return false;
  write_corners();
  set_vertices_color(kWhite);
  return true;
}

int MeshBox8v::update_params(float width, float height, float depth) {
  size_ = {width, height, depth};
  write_corners();
  return 1;
}

void MeshBox8v::write_corners() {
  for (size_t i = 0; i < std::size(kCorners); ++i) {
    const vec3 position = kCorners[i] * size_ / 2;
    data().set_position(i, position);
    data().set_normal(i, position.normalized());
  }
}

}  // namespace tvc
